#include "platform/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <string>

namespace rr {
namespace {

constexpr int kSchemaVersion = 1;
constexpr const char* kCreateTable =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK(type IN (1, 2, 3)), value);"
    "PRAGMA user_version = 1;"
    "COMMIT;";
// Long enough to wait out another process's single-row commit (the support command while the game
// runs), short enough that a stuck lock does not look like a hang.
constexpr int kBusyTimeoutMs = 2000;

// Builds the result as it goes and closes the connection on any failure.
class Opening {
 public:
  explicit Opening(sqlite3* connection) { result.db = connection; }

  PrefsOpenResult Fail(PrefsOpenFailure failure, std::string reason) {
    sqlite3_close_v2(result.db);
    result.db = nullptr;
    result.failure = failure;
    result.reason = std::move(reason);
    return result;
  }

  // A file that is not a database, or whose pages do not hold together, is broken; anything else
  // (locks, permissions, a full disk) says nothing about the file itself.
  PrefsOpenResult FailWith(int rc) {
    int primary = rc & 0xff;
    bool broken = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
    const char* message = result.db ? sqlite3_errmsg(result.db) : sqlite3_errstr(rc);
    return Fail(broken ? PrefsOpenFailure::Broken : PrefsOpenFailure::Unavailable, message);
  }

  // Steps sql to its end; the first column of the first row, as text, goes to firstValue.
  int Query(const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(result.db, sql, -1, &statement, nullptr);
    bool first = true;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
      rc = sqlite3_step(statement);
      if (rc == SQLITE_ROW && first && firstValue) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        *firstValue = text ? reinterpret_cast<const char*>(text) : "";
      }
      if (rc == SQLITE_ROW) first = false;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  PrefsOpenResult result;
};

// A file name as a "file:" URI, so that characters such as '?' and '#' stay part of the name.
std::string FileUri(const std::string& path, const char* query) {
  static const char* kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return uri + "?" + query;
}

// The file and its directory (which holds the write-ahead log) may be written by this process.
bool FileWritable(const std::string& path) {
  std::string dir = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/') + 1);
  return ::access(path.c_str(), W_OK) == 0 && ::access(dir.c_str(), W_OK) == 0;
}

// Byte 18 of the header: 1 for a rollback journal, 2 for WAL; SQLite only reads files above 2.
int HeaderWriteVersion(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char header[19] = {};
  in.read(header, sizeof header);
  return in ? static_cast<unsigned char>(header[18]) : -1;
}

PrefsOpenResult OpenAndCheck(const std::string& path, bool readOnly, bool immutable = false) {
  sqlite3* db = nullptr;
  int rc = readOnly ? sqlite3_open_v2(FileUri(path, immutable ? "immutable=1" : "mode=ro").c_str(), &db,
                                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                    : sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Opening opening(db);
  if (rc != SQLITE_OK) return opening.FailWith(rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // Until the file has passed every check nothing may change it, not even the checkpoint that closing
  // a connection runs: a file that is not ours is moved aside exactly as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  std::string objects;
  if ((rc = opening.Query("SELECT count(*) FROM sqlite_master", &objects)) != SQLITE_OK) {
    return opening.FailWith(rc);
  }
  bool empty = objects == "0";
  if (empty && readOnly) return opening.Fail(PrefsOpenFailure::Unavailable, "it holds no preference table");
  if (!empty) {
    std::string version;
    if ((rc = opening.Query("PRAGMA user_version", &version)) != SQLITE_OK) return opening.FailWith(rc);
    if (version != std::to_string(kSchemaVersion)) {
      return opening.Fail(PrefsOpenFailure::Broken,
                          "its layout version is " + version + ", not " + std::to_string(kSchemaVersion));
    }
    sqlite3_stmt* info = nullptr;
    std::set<std::string> columns;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &info, nullptr) == SQLITE_OK) {
      while (sqlite3_step(info) == SQLITE_ROW) {
        columns.insert(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
      }
    }
    sqlite3_finalize(info);
    if (columns != std::set<std::string>{"key", "type", "value"}) {
      return opening.Fail(PrefsOpenFailure::Broken, "it has no prefs(key, type, value) table");
    }
  }

  std::string check;
  if ((rc = opening.Query("PRAGMA quick_check", &check)) != SQLITE_OK) return opening.FailWith(rc);
  if (check != "ok") return opening.Fail(PrefsOpenFailure::Broken, "integrity check: " + check);

  // Read every row once so that a page the check cannot see still fails here, not in the middle of play.
  sqlite3_stmt* rows = nullptr;
  rc = empty ? SQLITE_DONE : sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &rows, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(rows);
    if (rc == SQLITE_ROW && !DecodePrefRow(rows, 1)) {
      if (opening.result.unknownRows++ == 0) {
        const unsigned char* key = sqlite3_column_text(rows, 0);
        opening.result.firstUnknownKey = key ? reinterpret_cast<const char*>(key) : "";
      }
    }
  }
  sqlite3_finalize(rows);
  if (rc != SQLITE_DONE) return opening.FailWith(rc);

  if (!readOnly) {
    if ((rc = opening.Query("PRAGMA journal_mode = WAL")) != SQLITE_OK) return opening.FailWith(rc);
    if ((rc = opening.Query("PRAGMA synchronous = FULL")) != SQLITE_OK) return opening.FailWith(rc);
    if (empty && (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) {
      return opening.FailWith(rc);
    }
    // SQLite opens some files read-only without an error (a read-only file, or a header whose write
    // version it does not know); every later write would then be lost. Try one now.
    bool readOnlyFile = !empty && sqlite3_db_readonly(db, "main") == 1;
    if (!empty && !readOnlyFile) {
      rc = sqlite3_exec(db, "BEGIN IMMEDIATE; PRAGMA user_version = 1; COMMIT;", nullptr, nullptr, nullptr);
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      if ((rc & 0xff) == SQLITE_READONLY) readOnlyFile = true;
      else if (rc != SQLITE_OK) return opening.FailWith(rc);  // busy or I/O: nothing known about the file
    }
    if (readOnlyFile) {
      std::string why = sqlite3_errmsg(db);
      if (!FileWritable(path)) return opening.Fail(PrefsOpenFailure::Unavailable, "it is read-only");
      int version = HeaderWriteVersion(path);
      return opening.Fail(PrefsOpenFailure::Broken,
                          version > 2 ? "its header's write version (byte 18) is " + std::to_string(version) +
                                            ", so SQLite opens it read-only"
                                      : "SQLite cannot write it (" + why + ")");
    }
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return opening.result;
}

}  // namespace

PrefsOpenResult OpenPrefsDatabase(const std::string& path) { return OpenAndCheck(path, false); }

PrefsOpenResult OpenPrefsDatabaseReadOnly(const std::string& path) {
  PrefsOpenResult result = OpenAndCheck(path, true);
  // A database in WAL mode needs its shared-memory file even for reading; in a directory where that
  // cannot be made, reading the main file as it stands still gives every checkpointed value.
  return result.failure == PrefsOpenFailure::None ? result : OpenAndCheck(path, true, true);
}

sqlite3* OpenMemoryPrefsDatabase() {
  PrefsOpenResult r = OpenAndCheck(":memory:", false);
  if (!r.db) std::abort();  // only running out of memory gets here
  return r.db;
}

std::optional<PrefValue> DecodePrefRow(sqlite3_stmt* row, int typeColumn) {
  int valueColumn = typeColumn + 1;
  int storage = sqlite3_column_type(row, valueColumn);
  if (sqlite3_column_type(row, typeColumn) != SQLITE_INTEGER) return std::nullopt;
  switch (sqlite3_column_int64(row, typeColumn)) {
    case static_cast<int>(PrefType::Int): {
      if (storage != SQLITE_INTEGER) return std::nullopt;
      sqlite3_int64 v = sqlite3_column_int64(row, valueColumn);
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
      }
      return PrefValue(static_cast<std::int32_t>(v));
    }
    case static_cast<int>(PrefType::Float):
      // SQLite keeps a NaN as NULL.
      if (storage == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
      if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
      return PrefValue(static_cast<float>(sqlite3_column_double(row, valueColumn)));
    case static_cast<int>(PrefType::String): {
      if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) return std::nullopt;
      const void* bytes = sqlite3_column_blob(row, valueColumn);
      int size = sqlite3_column_bytes(row, valueColumn);
      return PrefValue(std::string(static_cast<const char*>(bytes ? bytes : ""), size));
    }
    default: return std::nullopt;
  }
}

}  // namespace rr
