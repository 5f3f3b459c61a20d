#pragma once
// Opening and checking the preference database file; used by PreferenceStore only.
#include <optional>
#include <string>

#include "platform/prefs/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rr {

/// Why a database file could not be used.
enum class PrefsOpenFailure {
  None,         ///< opened, checked and ready
  Broken,       ///< the file is not a readable preference database: move it aside
  Unavailable,  ///< the file may be fine but cannot be used here (permissions, locks, I/O)
};

/// Outcome of OpenPrefsDatabase.
struct PrefsOpenResult {
  sqlite3* db = nullptr;                              ///< the open connection when failure is None
  PrefsOpenFailure failure = PrefsOpenFailure::None;  ///< what went wrong
  std::string reason;                                 ///< SQLite's or our own words for it
  int unknownRows = 0;                                ///< rows of a type this game does not know
  std::string firstUnknownKey;                        ///< the key of the first such row
};

/// Opens the file read-write (creating it and its table), in WAL mode with synchronous=FULL, and
/// checks that it is readable throughout.
PrefsOpenResult OpenPrefsDatabase(const std::string& path);
/// Opens the file read-only (no WAL switch, no table creation; as an unchanging file if its
/// directory cannot hold the shared-memory file) and checks it the same way.
PrefsOpenResult OpenPrefsDatabaseReadOnly(const std::string& path);
/// An empty database in memory with the preference table; never null.
sqlite3* OpenMemoryPrefsDatabase();

/// Decodes the row's type (column `typeColumn`) and value (the next column); empty if they do not
/// make a valid value.
std::optional<PrefValue> DecodePrefRow(sqlite3_stmt* row, int typeColumn);

}  // namespace rr
