/*
 * Checks that the preference store keeps values exact and typed, in memory and on disk, and that
 * it copes with files it cannot use. One table of typed values feeds the write, reopen and delete
 * tests through a shared reader. The file tests work in a directory from their fixture and also
 * count the error lines logged, since a problem should be reported once. Reopening always follows
 * the closing of the earlier store, except where two stores share a file on purpose or a child
 * process is killed while writing.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "platform/prefs/BrokenFile.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsTestSupport.h"

namespace rr {
namespace {

using namespace std::string_literals;

// None of the three sentinels occurs among the typed cases, so getting one back can only mean that
// the default was used.
constexpr std::int32_t kIntSentinel = -12345;
constexpr float kFloatSentinel = -0.5f;
const std::string kStringSentinel = "<default>";

// String values are written with the `s` suffix so that their length is kept: "a\0b"s has 3 bytes,
// while a plain C string would end after the first.
struct TypedCase {
  const char* key;
  PrefValue value;
};

// Every kind of value, including the edges each type must keep exactly.
const std::vector<TypedCase> kTypedCases = {
    {"intZero", std::int32_t{0}},
    {"intNegative", std::int32_t{-7}},
    {"intMax", std::numeric_limits<std::int32_t>::max()},
    {"intMin", std::numeric_limits<std::int32_t>::min()},
    {"floatTenth", 0.1f},
    {"floatWhole", 3.0f},
    {"floatTiny", 1e-40f},
    {"floatHuge", 3.4e38f},
    {"floatNegativeZero", -0.0f},
    {"stringEmpty", ""s},
    {"stringNumber", "12"s},
    {"stringUtf8", "Zombies \xC3\xA9\xE2\x82\xAC"s},
    {"stringNul", "a\0b"s},
    {"it's; DROP TABLE prefs; --", "x' OR '1'='1"s},
    {"quote\"key", "semi;colon"s},
};

// Reading a key as its own type gives the value; as any other type, the default.
void ExpectTypedReads(const PreferenceStore& store, const TypedCase& c) {
  SCOPED_TRACE(c.key);
  EXPECT_TRUE(store.HasKey(c.key));
  PrefType type = TypeOf(c.value);
  EXPECT_EQ(store.GetInt(c.key, kIntSentinel),
            type == PrefType::Int ? std::get<std::int32_t>(c.value) : kIntSentinel);
  float f = store.GetFloat(c.key, kFloatSentinel);
  if (type == PrefType::Float) {
    EXPECT_EQ(f, std::get<float>(c.value));
    // -0.0f equals 0.0f in a comparison, so a lost sign would pass the line above.
    EXPECT_EQ(std::signbit(f), std::signbit(std::get<float>(c.value)));
  } else {
    EXPECT_EQ(f, kFloatSentinel);
  }
  EXPECT_EQ(store.GetString(c.key, kStringSentinel),
            type == PrefType::String ? std::get<std::string>(c.value) : kStringSentinel);
}

TEST(PreferenceStore, KeepsEachValueWithItsTypeAndGivesDefaultsOtherwise) {
  auto store = PreferenceStore::OpenInMemory();
  // Everything is written before anything is read, so a key that disturbed another one would be
  // noticed.
  for (const TypedCase& c : kTypedCases) ASSERT_TRUE(store->Set(c.key, c.value));
  for (const TypedCase& c : kTypedCases) ExpectTypedReads(*store, c);

  EXPECT_FALSE(store->HasKey("absent"));
  // Without a default of its own, a read falls back to 0 or to the empty string.
  EXPECT_EQ(store->GetInt("absent"), 0);
  EXPECT_EQ(store->GetInt("absent", 9), 9);
  EXPECT_EQ(store->GetFloat("absent", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("absent"), "");
  EXPECT_FALSE(store->Find("absent"));
  // Keys are exact: no case folding, no trimming.
  EXPECT_FALSE(store->HasKey("INTZERO"));
  EXPECT_FALSE(store->HasKey("intZero "));
}

TEST(PreferenceStore, WritingAnotherTypeReplacesTheValue) {
  auto store = PreferenceStore::OpenInMemory();
  ASSERT_TRUE(store->SetInt("k", 5));
  ASSERT_TRUE(store->SetString("k", "five"));
  // The int is gone once the string is written: a key has one value of one type, not one for each
  // type. The single entry at the end confirms it.
  EXPECT_EQ(store->GetInt("k", -1), -1);
  EXPECT_EQ(store->GetString("k"), "five");
  ASSERT_TRUE(store->SetFloat("k", 5.5f));
  EXPECT_EQ(store->GetString("k", "none"), "none");
  EXPECT_EQ(store->GetFloat("k"), 5.5f);
  EXPECT_EQ(store->Entries().size(), 1u);
}

TEST(PreferenceStore, NotANumberStaysNotANumber) {
  auto store = PreferenceStore::OpenInMemory();
  // SQLite turns a NaN bound as a real number into NULL, so the store needs its own way to bring
  // it back as a float.
  ASSERT_TRUE(store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
  ASSERT_TRUE(store->SetFloat("inf", std::numeric_limits<float>::infinity()));
  // NaN differs from itself, so isnan is needed here instead of a comparison.
  EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
  EXPECT_EQ(store->GetFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store->GetInt("nan", 3), 3);
}

TEST(PreferenceStore, DeleteKeyRemovesOnlyThatKeyAndDeleteAllEmpties) {
  auto store = PreferenceStore::OpenInMemory();
  for (const TypedCase& c : kTypedCases) ASSERT_TRUE(store->Set(c.key, c.value));
  // A key that looks like SQL must not reach further than itself.
  ASSERT_TRUE(store->DeleteKey("it's; DROP TABLE prefs; --"));
  EXPECT_FALSE(store->HasKey("it's; DROP TABLE prefs; --"));
  EXPECT_EQ(store->Entries().size(), kTypedCases.size() - 1);
  // Deleting a key that is not there counts as success.
  EXPECT_TRUE(store->DeleteKey("never written"));

  ASSERT_TRUE(store->DeleteAll());
  EXPECT_TRUE(store->Entries().empty());
  for (const TypedCase& c : kTypedCases) EXPECT_FALSE(store->HasKey(c.key)) << c.key;
  EXPECT_EQ(store->GetInt("intMax", 4), 4);
  ASSERT_TRUE(store->SetInt("after", 1));  // still usable
  EXPECT_EQ(store->GetInt("after"), 1);
}

TEST(PreferenceStore, EntriesAreSortedByKeyBytes) {
  auto store = PreferenceStore::OpenInMemory();
  for (const char* key : {"b", "B", "a", "aa", "_"}) ASSERT_TRUE(store->SetInt(key, 1));
  std::vector<std::string> keys;
  for (const PrefEntry& e : store->Entries()) keys.push_back(e.key);
  // Byte order puts capitals before the underscore and the underscore before small letters: B is
  // 0x42, _ is 0x5F, a is 0x61. A prefix such as "a" comes before "aa".
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "_", "a", "aa", "b"}));
}

using PreferenceStoreFile = PrefsDirTest;

TEST_F(PreferenceStoreFile, ReopeningKeepsEveryValueAndType) {
  {
    auto store = PreferenceStore::Open(dir);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->FilePath(), DbPath());
    for (const TypedCase& c : kTypedCases) ASSERT_TRUE(store->Set(c.key, c.value));
    // A deletion has to last through the reopening just as a write does.
    ASSERT_TRUE(store->DeleteKey("intZero"));
    EXPECT_TRUE(store->Save());
  }
  auto store = PreferenceStore::Open(dir);
  for (const TypedCase& c : kTypedCases) {
    // The suffix makes this a comparison of text; two plain C strings would compare by address.
    if (c.key != "intZero"s) ExpectTypedReads(*store, c);
  }
  EXPECT_FALSE(store->HasKey("intZero"));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PreferenceStoreFile, CreatesAMissingDataDirectory) {
  // Neither level exists yet, so the parent has to be created as well.
  auto store = PreferenceStore::Open(dir / "a" / "b");
  ASSERT_TRUE(store->IsPersistent());
  EXPECT_TRUE(std::filesystem::exists(dir / "a" / "b" / "prefs.db"));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PreferenceStoreFile, UnusableDirectoryRunsFromMemoryWithOneErrorLine) {
  // A plain file where a parent directory is needed makes creating the path impossible, even for a
  // user with full rights.
  WriteFile(dir / "file", "not a directory");
  auto store = PreferenceStore::Open(dir / "file" / "data");
  EXPECT_FALSE(store->IsPersistent());
  ASSERT_EQ(ErrorLines().size(), 1u);
  EXPECT_NE(ErrorLines()[0].find((dir / "file" / "data").string()), std::string::npos) << ErrorLines()[0];
  EXPECT_NE(ErrorLines()[0].find("--data-dir"), std::string::npos) << ErrorLines()[0];
  // The store still works for this run. Save returns false to tell that nothing will be kept.
  ASSERT_TRUE(store->SetInt("Currency", 3));
  EXPECT_EQ(store->GetInt("Currency"), 3);
  EXPECT_FALSE(store->Save());
}

TEST_F(PreferenceStoreFile, TwoStoresOnOneFileSeeEachOthersWrites) {
  // The support command may change the file while the game has it open.
  auto game = PreferenceStore::Open(dir);
  auto command = PreferenceStore::Open(dir);
  ASSERT_TRUE(command->SetInt("Currency", 500));
  // Holds only if reads go to the file, or at least notice changes in it; values loaded once at
  // opening would be out of date here.
  EXPECT_EQ(game->GetInt("Currency"), 500);
  ASSERT_TRUE(game->DeleteAll());
  EXPECT_FALSE(command->HasKey("Currency"));
}

// Writes keys k0, k1, … in a child process, telling the parent after each write returns; the parent
// kills it mid-stream and every write it was told about must be in the file.
TEST_F(PreferenceStoreFile, AcknowledgedWritesSurviveSigkill) {
  // The first key number of the round. It moves on past what was acknowledged, so the file keeps
  // growing over the four rounds.
  int next = 0;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Each process closes the pipe end it does not use. Above all, the parent must give up the
      // write end, or its reads would never see the end of the stream once the child is dead.
      close(acks[0]);
      auto store = PreferenceStore::Open(dir);
      // Far more writes than the parent waits for, so the kill lands while the child is still
      // busy.
      for (int i = next; i < next + 1000000; ++i) {
        std::string key = "k" + std::to_string(i);
        bool ok = i % 3 == 0   ? store->SetInt(key, i)
                  : i % 3 == 1 ? store->SetFloat(key, static_cast<float>(i) + 0.25f)
                               : store->SetString(key, "v" + std::to_string(i));
        // The number goes out after the write to the store has returned, so whatever the parent
        // reads was already promised. Writes this small reach a pipe whole, never in part.
        if (!ok || write(acks[1], &i, sizeof i) != sizeof i) _exit(3);
      }
      // _exit ends the child without running the destructors and exit handlers it inherited from
      // the test program.
      _exit(0);
    }
    close(acks[1]);
    int acked = next - 1;
    int value = 0;
    // Waits for 150 further keys in the first round and 37 more in each later one, so the kill
    // comes at a different point each time.
    while (acked < next + 150 + 37 * round && read(acks[0], &value, sizeof value) == sizeof value)
      acked = value;
    // Numbers sent before the kill may still be in the pipe. The loop below reads them too, since
    // those writes were acknowledged as well.
    kill(child, SIGKILL);
    while (read(acks[0], &value, sizeof value) == sizeof value) acked = value;
    close(acks[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit code of 3 would mean a write had failed, and then the round would prove nothing
    // about being killed.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own: " << status;
    ASSERT_GT(acked, next);

    auto store = PreferenceStore::Open(dir);
    // Starts at zero and not at `next`, so values from earlier rounds must also survive the later
    // kills. The type follows from i % 3, as in the child.
    for (int i = 0; i <= acked; ++i) {
      std::string key = "k" + std::to_string(i);
      switch (i % 3) {
        case 0: ASSERT_EQ(store->GetInt(key, -1), i) << key; break;
        case 1: ASSERT_EQ(store->GetFloat(key, -1), static_cast<float>(i) + 0.25f) << key; break;
        default: ASSERT_EQ(store->GetString(key), "v" + std::to_string(i)) << key; break;
      }
    }
    // A write that finished without being acknowledged may already hold this key; the next round
    // simply writes it again.
    next = acked + 1;
  }
  EXPECT_TRUE(ErrorLines().empty());
}

// Makes a real database of the right shape, then lets `spoil` damage it.
struct BrokenCase {
  const char* name;
  // A plain function pointer is enough, as the lambdas in the table capture nothing.
  void (*make)(const std::filesystem::path& db);
};

// Returns nothing because the ASSERT macros need a void function. A failure in here leaves this
// function but not its caller.
void Sql(const std::filesystem::path& db, const char* sql) {
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(db.string().c_str(), &handle), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
  sqlite3_close(handle);
}

const BrokenCase kBrokenCases[] = {
    {"garbage",
     [](const std::filesystem::path& db) {
       PrefsDirTest::WriteFile(db, std::string(5000, 'x') + "not a database");
     }},
    {"garbage with a stale log",
     [](const std::filesystem::path& db) {
       PrefsDirTest::WriteFile(db, "garbage");
       PrefsDirTest::WriteFile(db.string() + "-wal", "old log");
     }},
    {"other columns",
     [](const std::filesystem::path& db) {
       Sql(db, "CREATE TABLE prefs(name TEXT, data BLOB); PRAGMA user_version = 1;");
     }},
    {"someone else's database",
     [](const std::filesystem::path& db) { Sql(db, "CREATE TABLE songs(title);"); }},
    {"newer layout",
     [](const std::filesystem::path& db) {
       Sql(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value); PRAGMA user_version = 2;");
     }},
    {"directory", [](const std::filesystem::path& db) { std::filesystem::create_directory(db); }},
    // SQLite opens this without an error and then refuses every write.
    {"write version above 2",
     [](const std::filesystem::path& db) {
       // The temporary store closes at the end of this statement, so the bytes read next are a
       // complete database.
       ASSERT_TRUE(PreferenceStore::Open(db.parent_path())->SetInt("Currency", 7));
       std::string bytes = PrefsDirTest::ReadFile(db);
       // This offset in the SQLite header holds the write version; 3 is above the highest one
       // SQLite writes.
       bytes[18] = 3;
       PrefsDirTest::WriteFile(db, bytes);
     }},
    {"damaged pages",
     [](const std::filesystem::path& db) {
       {
         auto store = PreferenceStore::Open(db.parent_path());
         for (int i = 0; i < 400; ++i)
           ASSERT_TRUE(store->SetString("key" + std::to_string(i), std::string(200, 'v')));
       }
       // Closing the last connection merges the log into the main file and removes it. A log left
       // behind could supply good copies of the pages damaged below.
       ASSERT_FALSE(std::filesystem::exists(db.string() + "-wal"));  // everything is in the main file
       std::string bytes = PrefsDirTest::ReadFile(db);
       ASSERT_GT(bytes.size(), 8192u);
       // Spoils the second block of 4096 bytes and leaves the first one, with the header, whole.
       // The file still looks like a database, and the damage shows only when its contents are
       // read.
       for (size_t i = 4096 + 100; i < 8192; ++i) bytes[i] = static_cast<char>(0xA5);
       PrefsDirTest::WriteFile(db, bytes);
     }},
};

TEST_F(PreferenceStoreFile, UnreadableDatabaseIsMovedAsideWithOneErrorLineAndStoreStartsEmpty) {
  for (const BrokenCase& c : kBrokenCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::path sub = dir / c.name;
    std::filesystem::create_directory(sub);
    std::filesystem::path db = sub / "prefs.db";
    c.make(db);
    // Starts the capture afresh for each case, after the file was made, so the count of one covers
    // this opening alone.
    Log::StartCapture();
    bool wasFile = std::filesystem::is_regular_file(db);
    // Taken before opening, to show later that the file was moved and not rewritten.
    std::string before = wasFile ? ReadFile(db) : "";

    auto store = PreferenceStore::Open(sub);

    ASSERT_EQ(ErrorLines().size(), 1u);
    std::vector<std::string> moved;
    for (const auto& e : std::filesystem::directory_iterator(sub)) {
      std::string name = e.path().filename().string();
      // Log companions carry the same prefix and are left out, so one broken database counts as
      // one name.
      if (name.rfind("prefs.db.broken-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        moved.push_back(name);
      }
    }
    ASSERT_EQ(moved.size(), 1u);
    std::string line = ErrorLines()[0];
    EXPECT_NE(line.find("\"" + db.string() + "\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"" + (sub / moved[0]).string() + "\""), std::string::npos) << line;
    if (wasFile) {
      // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file.
      EXPECT_TRUE(ReadFile(sub / moved[0]) == before) << "the moved file was changed";
    }
    // The old log has to move along under the matching name. Left in place, it would sit beside
    // the new database as if it were its own.
    if (std::string(c.name) == "garbage with a stale log") {
      EXPECT_EQ(ReadFile(sub / (moved[0] + "-wal")), "old log");
    }

    ASSERT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->Entries().empty());
    ASSERT_TRUE(store->SetInt("Currency", 42));
    // Closes the store, so that the value below comes from the file. The second opening must then
    // find nothing to complain about.
    store.reset();
    Log::StartCapture();
    EXPECT_EQ(PreferenceStore::Open(sub)->GetInt("Currency"), 42);
    EXPECT_TRUE(ErrorLines().empty());
  }
}

TEST_F(PreferenceStoreFile, ABrokenFileNeverReplacesAnEarlierOne) {
  WriteFile(DbPath(), "first garbage");
  // Opening moves the file aside and starts a new database, which the next write replaces with
  // garbage again. Both moves can fall within the same second, so the time alone would not keep
  // the names apart.
  PreferenceStore::Open(dir).reset();
  WriteFile(DbPath(), "second garbage");
  PreferenceStore::Open(dir).reset();
  std::vector<std::string> moved = FilesStartingWith("prefs.db.broken-");
  ASSERT_EQ(moved.size(), 2u);
  std::vector<std::string> contents = {ReadFile(dir / moved[0]), ReadFile(dir / moved[1])};
  // The order of the two names does not matter here, only that both contents are still there.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(PreferenceStoreFile, BrokenNamesCountUpWhenTaken) {
  std::time_t when = 1700000000;
  std::filesystem::path file = dir / "prefs.db";
  std::filesystem::path first = BrokenFileName(file, when);
  EXPECT_EQ(first.parent_path(), dir);
  // This moment is late on 14 November 2023 in UTC and already the 15th further east. The prefix
  // stops before the last digit of the day, so it fits either.
  EXPECT_EQ(first.filename().string().rfind("prefs.db.broken-2023111", 0), 0u) << first;
  WriteFile(first, "");
  // The first name is now taken, so the count starts at 2.
  std::filesystem::path second = BrokenFileName(file, when);
  EXPECT_EQ(second.string(), first.string() + "-2");
  WriteFile(second.string() + "-wal", "");  // a companion alone also takes the name
  EXPECT_EQ(BrokenFileName(file, when).string(), first.string() + "-3");
}

TEST_F(PreferenceStoreFile, RowsOfAnUnknownTypeAreReportedOnceAndLeftInPlace) {
  Sql(DbPath(),
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value); PRAGMA user_version = 1;"
      "INSERT INTO prefs VALUES('Currency', 1, 10), ('odd', 7, 'x'), ('mismatch', 1, 'text');");
  auto store = PreferenceStore::Open(dir);
  ASSERT_EQ(ErrorLines().size(), 1u);
  // Two of the three rows cannot be used: type 7 is unknown, and the other is marked as an int but
  // holds text. They share one line.
  EXPECT_NE(ErrorLines()[0].find("2 values"), std::string::npos) << ErrorLines()[0];
  EXPECT_EQ(store->GetInt("Currency"), 10);
  EXPECT_EQ(store->GetInt("mismatch", -1), -1);
  EXPECT_EQ(store->GetString("odd", "d"), "d");
  // The row still counts as present, although reads give the default and the list of entries
  // leaves it out.
  EXPECT_TRUE(store->HasKey("odd"));
  EXPECT_EQ(store->Entries().size(), 1u);
}

}  // namespace
}  // namespace rr
