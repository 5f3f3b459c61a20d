/*
 * Keeps typed preferences in an SQLite table and carries on in memory when the file cannot be
 * used. Open settles which database backs the store, and Prepare then compiles the statements the
 * other methods share. Setters and deletes bind a statement and pass it to Write, which runs it in
 * a transaction of its own; reads step a statement, decode what it yields and reset it. As the
 * statements are shared members, each has to be reset before its next use.
 */
#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <climits>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/prefs/BrokenFile.h"
#include "platform/prefs/PrefsDatabase.h"

namespace rr {
namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

const char* kNotKept = "running from memory, so nothing will be kept after exit";

// The key's bytes stay alive until the statement is reset, which every caller does before returning.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// The result of the reset can be dropped, because it only repeats a failure that the step has
// already reported.
int StepOnce(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc;
}

}  // namespace

// Takes over the connection, which the destructor closes, so nobody else may close it.
PreferenceStore::PreferenceStore(sqlite3* connection, std::string path)
    : db(connection), filePath(std::move(path)) {}

PreferenceStore::~PreferenceStore() {
  // Statements go before the connection: sqlite3_close_v2 keeps a connection alive until its last
  // statement is finalized.
  for (sqlite3_stmt* s :
       {findRow, upsertRow, deleteRow, deleteAllRows, listRows, beginWrite, commitWrite, rollbackWrite}) {
    sqlite3_finalize(s);
  }
  sqlite3_close_v2(db);
}

// Never returns null. Open uses this as its last resort, so a failure here ends the program.
std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(OpenMemoryPrefsDatabase(), ""));
  if (!store->Prepare()) std::abort();  // the statements are fixed text; only running out of memory fails
  return store;
}

// Ends with a usable store on every path: the existing or new file, a fresh file after a broken
// one was moved aside, or memory with an error logged.
std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  // This test decides, not the result of the creation: a directory that already exists passes, and
  // a plain file in its place fails.
  if (!std::filesystem::is_directory(dataDir, ec)) {
    Log::Error("Preference store: cannot create the data directory " + Quoted(dataDir.string()) + "; " +
               kNotKept + ". Fix: pass --data-dir with a writable directory.");
    return OpenInMemory();
  }
  std::string path = (dataDir / kFileName).string();

  PrefsOpenResult opened;
  // status follows symbolic links, so a link to a regular file is accepted. A directory or device
  // with this name is treated as broken without asking SQLite to open it.
  auto kind = std::filesystem::status(path, ec).type();
  if (kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::regular) {
    opened.failure = PrefsOpenFailure::Broken;
    opened.reason = "it is not a regular file";
  } else {
    opened = OpenPrefsDatabase(path);
  }

  if (opened.failure == PrefsOpenFailure::Broken) {
    std::optional<std::filesystem::path> movedTo = MoveAsideBrokenFile(path);
    if (!movedTo) {
      Log::Error("Preference store: " + Quoted(path) + " cannot be read (" + opened.reason +
                 ") nor moved aside; " + kNotKept + ". Fix: move that file away.");
      return OpenInMemory();
    }
    // The rename has freed the old name, so this starts a new database there. A second failure of
    // either kind ends in memory, with the player's old file kept under its new name.
    PrefsOpenResult fresh = OpenPrefsDatabase(path);
    if (fresh.failure != PrefsOpenFailure::None) {
      Log::Error("Preference store: " + Quoted(path) + " could not be read (" + opened.reason +
                 ") and was moved to " + Quoted(movedTo->string()) + ", but a new one cannot be made (" +
                 fresh.reason + "); " + kNotKept + ".");
      return OpenInMemory();
    }
    Log::Error("Preference store: " + Quoted(path) + " could not be read (" + opened.reason +
               "); moved it to " + Quoted(movedTo->string()) + " and started from defaults.");
    opened = fresh;
  } else if (opened.failure == PrefsOpenFailure::Unavailable) {
    // The file itself may be sound: keep the player's values for this session if it can be read.
    std::unique_ptr<PreferenceStore> store = OpenInMemory();
    PrefsOpenResult readable = OpenPrefsDatabaseReadOnly(path);
    size_t copied = 0;
    if (readable.failure == PrefsOpenFailure::None) {
      // Takes over the read-only connection and closes it at the end of this block. Prepare merely
      // compiles the write statements; none of them is run on this connection.
      PreferenceStore reader(readable.db, "");
      if (reader.Prepare()) {
        // Set returns a bool, so copied counts only the values that were really stored: three
        // entries with one failure give 2.
        for (const PrefEntry& e : reader.Entries()) copied += store->Set(e.key, e.value);
      }
    }
    Log::Error("Preference store: cannot write " + Quoted(path) + " (" + opened.reason + "); " + kNotKept +
               " (" + std::to_string(copied) + (copied == 1 ? " value" : " values") +
               " read from it). Fix: make " + Quoted(dataDir.string()) +
               " writable or pass --data-dir with a writable directory.");
    return store;
  }

  if (opened.unknownRows > 0) {
    Log::Error("Preference store: " + Quoted(path) + " holds " + std::to_string(opened.unknownRows) +
               " values of a type this game does not know (first key " + Quoted(opened.firstUnknownKey) +
               "); they are left in place and read as defaults.");
  }
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(opened.db, path));
  if (!store->Prepare()) {
    Log::Error("Preference store: cannot prepare queries on " + Quoted(path) + " (" +
               sqlite3_errmsg(store->db) + "); " + kNotKept + ".");
    return OpenInMemory();
  }
  return store;
}

// SQLite looks up table names while compiling, so the prefs table must exist before this runs. It
// stops at the first failure, and a store that gets false must not be used for queries.
bool PreferenceStore::Prepare() {
  struct Query {
    sqlite3_stmt** statement;
    const char* sql;
  };
  // BindKey fills parameter 1, so the key must stay ?1 in each statement that takes one. The
  // selects keep type and value side by side, starting at the column index passed to
  // DecodePrefRow: 0 for findRow, 1 for listRows.
  const Query queries[] = {
      {&findRow, "SELECT type, value FROM prefs WHERE key = ?1"},
      {&upsertRow,
       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
       " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&deleteRow, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAllRows, "DELETE FROM prefs"},
      {&listRows, "SELECT key, type, value FROM prefs ORDER BY key"},
      // IMMEDIATE takes the write lock up front, so a busy database waits here instead of failing
      // halfway through.
      {&beginWrite, "BEGIN IMMEDIATE"},
      {&commitWrite, "COMMIT"},
      {&rollbackWrite, "ROLLBACK"},
  };
  for (const Query& q : queries) {
    if (sqlite3_prepare_v3(db, q.sql, -1, SQLITE_PREPARE_PERSISTENT, q.statement, nullptr) != SQLITE_OK) {
      return false;
    }
  }
  return true;
}

// The caller binds the statement first. It is run between BEGIN and COMMIT, and success means all
// three finished. On every path the statement comes back reset and without bindings, ready for the
// next call.
bool PreferenceStore::Write(std::string_view what, std::string_view key, sqlite3_stmt* statement) {
  std::string error;
  int rc = sqlite3_step(beginWrite);
  sqlite3_reset(beginWrite);
  if (rc == SQLITE_DONE) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
      rc = StepOnce(commitWrite);
    }
    // Copied now, because the rollback below would replace the connection's message.
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  } else {
    error = sqlite3_errmsg(db);
  }
  sqlite3_reset(statement);
  // Keys and strings are bound without a copy, so this drops pointers into the caller's memory
  // before returning.
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) return true;
  // Autocommit is off only while a transaction is open. A failed BEGIN opened none, and some
  // errors make SQLite roll back by itself, so ROLLBACK is run only when needed. Without it, a
  // failed COMMIT could leave the transaction open and make the next BEGIN fail.
  if (!sqlite3_get_autocommit(db)) StepOnce(rollbackWrite);
  Log::Error("Preference store: could not " + std::string(what) + (key.empty() ? "" : " " + Quoted(key)) +
             " in " + (IsPersistent() ? Quoted(filePath) : std::string("memory")) + " (" + error +
             "); the change is lost.");
  return false;
}

void PreferenceStore::ReportReadError() const {
  // Reads happen every frame; one line says enough.
  if (readErrorReported) return;
  // Not cleared here, so later failed reads give defaults silently.
  readErrorReported = true;
  Log::Error("Preference store: cannot read " + (IsPersistent() ? Quoted(filePath) : std::string("memory")) +
             " (" + sqlite3_errmsg(db) + "); reads give defaults until this is fixed.");
}

bool PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  BindKey(upsertRow, key);
  sqlite3_bind_int(upsertRow, 2, static_cast<int>(PrefType::Int));
  sqlite3_bind_int64(upsertRow, 3, value);
  return Write("set", key, upsertRow);
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  BindKey(upsertRow, key);
  sqlite3_bind_int(upsertRow, 2, static_cast<int>(PrefType::Float));
  // Widening a float to double is exact, so a finite value loses nothing on its way into the
  // database.
  sqlite3_bind_double(upsertRow, 3, value);
  return Write("set", key, upsertRow);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  BindKey(upsertRow, key);
  sqlite3_bind_int(upsertRow, 2, static_cast<int>(PrefType::String));
  // SQLite reads the caller's bytes directly; they need to last only until Write clears the
  // bindings.
  sqlite3_bind_text(upsertRow, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  return Write("set", key, upsertRow);
}

bool PreferenceStore::Set(std::string_view key, const PrefValue& value) {
  switch (TypeOf(value)) {
    case PrefType::Int: return SetInt(key, std::get<std::int32_t>(value));
    case PrefType::Float: return SetFloat(key, std::get<float>(value));
    case PrefType::String: return SetString(key, std::get<std::string>(value));
  }
  return false;
}

// Empty for a missing key, a failed read, or a row that DecodePrefRow does not accept; only the
// failed read is reported.
std::optional<PrefValue> PreferenceStore::Find(std::string_view key) const {
  BindKey(findRow, key);
  std::optional<PrefValue> value;
  int rc = sqlite3_step(findRow);
  if (rc == SQLITE_ROW) {
    value = DecodePrefRow(findRow, 0);
  } else if (rc != SQLITE_DONE) {
    ReportReadError();
  }
  // Column data lasts only until the reset, so decoding has to come first. The reset also ends the
  // read.
  sqlite3_reset(findRow);
  return value;
}

// Checks for the row without decoding it, so a key whose value has an unknown type counts as
// present although Find gives nothing.
bool PreferenceStore::HasKey(std::string_view key) const {
  BindKey(findRow, key);
  int rc = sqlite3_step(findRow);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReportReadError();
  sqlite3_reset(findRow);
  return rc == SQLITE_ROW;
}

// None of the getters converts between kinds: after SetFloat(key, 2), GetInt(key, 7) returns 7.
std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  std::optional<PrefValue> v = Find(key);
  const std::int32_t* i = v ? std::get_if<std::int32_t>(&*v) : nullptr;
  return i ? *i : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  std::optional<PrefValue> v = Find(key);
  const float* f = v ? std::get_if<float>(&*v) : nullptr;
  return f ? *f : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::optional<PrefValue> v = Find(key);
  std::string* s = v ? std::get_if<std::string>(&*v) : nullptr;
  // v is a local copy, so its string can be moved out.
  return s ? std::move(*s) : std::string(defaultValue);
}

// Lists entries in key order and skips rows that cannot be decoded. A read error part-way is
// reported, and the entries gathered so far are returned.
std::vector<PrefEntry> PreferenceStore::Entries() const {
  std::vector<PrefEntry> entries;
  int rc;
  while ((rc = sqlite3_step(listRows)) == SQLITE_ROW) {
    std::optional<PrefValue> value = DecodePrefRow(listRows, 1);
    if (!value) continue;
    const unsigned char* key = sqlite3_column_text(listRows, 0);
    // Asked for after the text, this is its length in bytes, so a key containing a zero byte is
    // kept whole. For a null key it is 0, which matches the empty string used below.
    int size = sqlite3_column_bytes(listRows, 0);
    entries.push_back({std::string(reinterpret_cast<const char*>(key ? key : (const unsigned char*)""), size),
                       std::move(*value)});
  }
  if (rc != SQLITE_DONE) ReportReadError();
  sqlite3_reset(listRows);
  return entries;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  BindKey(deleteRow, key);
  return Write("delete", key, deleteRow);
}

// The empty key keeps a key name out of Write's error line.
bool PreferenceStore::DeleteAll() { return Write("delete every key", "", deleteAllRows); }

// Nothing is left to flush, since each successful Write has already committed. The result only
// tells whether the store is persistent.
bool PreferenceStore::Save() { return IsPersistent(); }

}  // namespace rr
