#pragma once
// The player's persistent key-value store: one SQLite database, one row per key with its type.
//
// Every write is its own committed transaction (write-ahead log, synchronous=FULL), so a write that
// returned survives a crash, a kill and a power cut; there is nothing left for Save to do. FULL
// (rather than NORMAL, which may drop the last commits on a power cut) costs about 0.3 ms per write
// on the desktop (bench/prefs_bench: 3-4k writes/s), far above what the game asks for (it writes at
// purchases, scene changes and settings), and a phone whose battery dies must not take the player's
// coins with it.
//
// Keys and values only ever reach SQL as bound parameters, so any text is a valid key.
// A value keeps its type: reading a key as another type than it was written gives the default.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rr {

/// One open preference database. Not thread-safe: the game uses it from the main thread.
class PreferenceStore {
 public:
  /// File name of the database inside the data directory.
  static constexpr const char* kFileName = "prefs.db";

  /// Opens (or creates) dataDir/prefs.db, creating dataDir if needed. Never fails: an unreadable
  /// database is moved aside and replaced by an empty one; an unusable directory gives a store in
  /// memory. Either way one error line goes to the log.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dataDir);
  /// An empty store that lives in memory only (tests, or when nothing can be written).
  static std::unique_ptr<PreferenceStore> OpenInMemory();

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// The integer under key; defaultValue when absent or of another type.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  /// Stores an integer under key, replacing any value of any type. False (and a log line) if not kept.
  bool SetInt(std::string_view key, std::int32_t value);
  /// The real under key; defaultValue when absent or of another type.
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  /// Stores a 32-bit real under key, replacing any value of any type. False (and a log line) if not kept.
  bool SetFloat(std::string_view key, float value);
  /// The string under key; defaultValue when absent or of another type.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  /// Stores a string under key, replacing any value of any type. False (and a log line) if not kept.
  bool SetString(std::string_view key, std::string_view value);
  /// Stores a value of whichever type it holds.
  bool Set(std::string_view key, const PrefValue& value);

  /// True if key holds a value of any type.
  bool HasKey(std::string_view key) const;
  /// The value under key with its type; empty when absent.
  std::optional<PrefValue> Find(std::string_view key) const;
  /// Every key with its value, sorted by key (byte order).
  std::vector<PrefEntry> Entries() const;

  /// Removes key; true also when it was absent. False (and a log line) if the removal was not kept.
  bool DeleteKey(std::string_view key);
  /// Removes every key. False (and a log line) if the removal was not kept.
  bool DeleteAll();
  /// Every write is already on disk when it returns; true when the store is on disk at all.
  bool Save();

  /// True when backed by a file, false when living in memory.
  bool IsPersistent() const { return !filePath.empty(); }
  /// Path of the database file; empty in memory.
  const std::string& FilePath() const { return filePath; }

 private:
  PreferenceStore(sqlite3* db, std::string path);
  bool Prepare();
  bool Write(std::string_view what, std::string_view key, sqlite3_stmt* statement);
  void ReportReadError() const;

  sqlite3* db = nullptr;
  std::string filePath;
  sqlite3_stmt* findRow = nullptr;
  sqlite3_stmt* upsertRow = nullptr;
  sqlite3_stmt* deleteRow = nullptr;
  sqlite3_stmt* deleteAllRows = nullptr;
  sqlite3_stmt* listRows = nullptr;
  sqlite3_stmt* beginWrite = nullptr;
  sqlite3_stmt* commitWrite = nullptr;
  sqlite3_stmt* rollbackWrite = nullptr;
  mutable bool readErrorReported = false;
};

}  // namespace rr
