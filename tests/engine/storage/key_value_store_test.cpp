#include "engine/storage/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/base/log.h"
#include "engine/storage/data_dir.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// The files in `folder` whose names start with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix)) out.push_back(entry.path());
  }
  return out;
}

bool LogHasError(std::string_view fragment) {
  for (const LogLine& line : log::Lines()) {
    if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) {
      return true;
    }
  }
  return false;
}

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::Clear();
    log::SetEcho(false);
  }
  void TearDown() override { log::SetEcho(true); }
  fs::path file() const { return folder_ / "player.db"; }

  kxtest::TempDir temp_;
  const fs::path& folder_ = temp_.path();
};

TEST_F(KeyValueStoreTest, KeepsEachKindAndReadsMissingKeysAsEmpty) {
  auto store = KeyValueStore::Open(folder_ / "nested" / "folder");
  EXPECT_EQ(store->path(), folder_ / "nested" / "folder" / "player.db");
  EXPECT_TRUE(fs::exists(store->path()));

  EXPECT_EQ(store->GetInt("user_coin"), 0);
  EXPECT_EQ(store->GetFloat("user_coin"), 0.0f);
  EXPECT_EQ(store->GetString("user_coin"), "");
  EXPECT_FALSE(store->HasKey("user_coin"));
  EXPECT_FALSE(store->Find("user_coin").has_value());

  store->SetInt("user_coin", -2147483647 - 1);
  store->SetFloat("volume", 0.1f);
  store->SetString("try_ball_skin_data3", "2024-05-01 13:45:00");
  store->SetString("", std::string("with\0nul", 8));  // empty key and embedded NUL are data too
  EXPECT_EQ(store->Find("user_coin"), StoreValue(-2147483647 - 1));
  EXPECT_EQ(store->Find("volume"), StoreValue(0.1f));
  EXPECT_EQ(store->Find("try_ball_skin_data3"), StoreValue(std::string("2024-05-01 13:45:00")));
  EXPECT_EQ(store->GetString(""), std::string("with\0nul", 8));

  // A key takes the kind of its latest write.
  store->SetString("user_coin", "many");
  EXPECT_EQ(store->Find("user_coin"), StoreValue(std::string("many")));

  using Entry = std::pair<std::string, StoreValue>;
  EXPECT_EQ(store->All(), (std::vector<Entry>{{"", std::string("with\0nul", 8)},
                                              {"try_ball_skin_data3", "2024-05-01 13:45:00"},
                                              {"user_coin", "many"},
                                              {"volume", 0.1f}}));
  store->DeleteKey("volume");
  store->DeleteKey("never_written");
  EXPECT_FALSE(store->HasKey("volume"));
  EXPECT_EQ(store->All().size(), 3u);
  store->DeleteAll();
  EXPECT_TRUE(store->All().empty());
  EXPECT_FALSE(LogHasError(""));
}

TEST_F(KeyValueStoreTest, ReadingAnotherKindIsForgiving) {
  auto store = KeyValueStore::Open(folder_);
  const struct {
    StoreValue stored;
    int as_int;
    float as_float;
    std::string as_text;
  } cases[] = {
      {7, 7, 7.0f, "7"},
      {-3, -3, -3.0f, "-3"},
      {2.75f, 2, 2.75f, "2.75"},
      {-2.75f, -2, -2.75f, "-2.75"},
      {1e20f, 2147483647, 1e20f, "1e+20"},
      {-1e20f, -2147483647 - 1, -1e20f, "-1e+20"},
      {std::string("12"), 0, 0.0f, "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.as_text);
    if (const int* i = std::get_if<int>(&c.stored)) store->SetInt("k", *i);
    if (const float* f = std::get_if<float>(&c.stored)) store->SetFloat("k", *f);
    if (const auto* s = std::get_if<std::string>(&c.stored)) store->SetString("k", *s);
    EXPECT_EQ(store->GetInt("k"), c.as_int);
    EXPECT_EQ(store->GetFloat("k"), c.as_float);
    EXPECT_EQ(store->GetString("k"), c.as_text);
  }
}

TEST_F(KeyValueStoreTest, ValuesSurviveReopeningInAVersionedWalFile) {
  {
    auto store = KeyValueStore::Open(folder_);
    store->SetInt("main_level_stars12", 3);
    store->SetFloat("volume", 0.5f);
    store->SetString("user_name", "Ana");
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
  }
  {
    auto store = KeyValueStore::Open(folder_);
    EXPECT_EQ(store->Find("main_level_stars12"), StoreValue(3));
    EXPECT_EQ(store->Find("volume"), StoreValue(0.5f));
    EXPECT_EQ(store->Find("user_name"), StoreValue(std::string("Ana")));
    EXPECT_FALSE(store->HasKey("gone"));
  }
  EXPECT_FALSE(LogHasError(""));

  // Migrations need the version; kill safety needs WAL, which sticks to the file.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  auto pragma = [db](const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::string out;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return out;
  };
  EXPECT_EQ(pragma("PRAGMA user_version"), "1");
  EXPECT_EQ(pragma("PRAGMA journal_mode"), "wal");
  sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, SavePutsEveryWriteIntoTheMainFile) {
  auto store = KeyValueStore::Open(folder_);
  store->SetInt("user_coin", 250);
  store->SetString("current_theme_name", "night");
  store->Save();
  store->SetInt("after_save", 1);  // the store still writes normally after a save

  // The main file alone, without its -wal, must hold what was saved.
  const fs::path copy_folder = folder_ / "copy";
  fs::create_directories(copy_folder);
  fs::copy_file(file(), copy_folder / "player.db");
  auto copy = KeyValueStore::Open(copy_folder);
  EXPECT_EQ(copy->GetInt("user_coin"), 250);
  EXPECT_EQ(copy->GetString("current_theme_name"), "night");
  EXPECT_EQ(store->GetInt("after_save"), 1);
  EXPECT_FALSE(LogHasError(""));
}

TEST_F(KeyValueStoreTest, WriteSurvivesSigkillRightAfterTheSetter) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = KeyValueStore::Open(folder_);
    store->SetInt("user_coin", 1234);
    store->SetString("try_trailing_data2", "2024-05-01 13:45:00");
    raise(SIGKILL);
    _exit(1);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  auto store = KeyValueStore::Open(folder_);
  EXPECT_EQ(store->path(), file());
  EXPECT_EQ(store->GetInt("user_coin"), 1234);
  EXPECT_EQ(store->GetString("try_trailing_data2"), "2024-05-01 13:45:00");
  EXPECT_FALSE(LogHasError(""));
}

// The table as builds before the application id made it, and their version.
constexpr const char* kOldSchema =
    "CREATE TABLE kv("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL CHECK(kind BETWEEN 1 AND 3),"
    "  value ANY"
    ") STRICT, WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

int ApplicationId(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &stmt, nullptr);
  const int id = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return id;
}

TEST_F(KeyValueStoreTest, ASaveMadeBeforeTheMarkIsKeptAndMarked) {
  fs::create_directories(folder_);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         (std::string(kOldSchema) +
                          "INSERT INTO kv VALUES('user_coin', 1, 100), ('name', 3, 'Ana');")
                             .c_str(),
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  {
    auto store = KeyValueStore::Open(folder_);
    EXPECT_EQ(store->path(), file());
    EXPECT_EQ(store->GetInt("user_coin"), 100);
    EXPECT_EQ(store->GetString("name"), "Ana");
  }
  EXPECT_TRUE(log::Lines().empty());
  EXPECT_TRUE(FilesStartingWith(folder_, "player.db.damaged-").empty());
  EXPECT_EQ(ApplicationId(file()), 0x4B525658);
  // A new save carries the mark from the start.
  fs::remove_all(folder_);
  KeyValueStore::Open(folder_)->SetInt("user_coin", 1);
  EXPECT_EQ(ApplicationId(file()), 0x4B525658);
}

struct DamageCase {
  const char* name;
  void (*damage)(const fs::path& file);
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFileTest : public KeyValueStoreTest,
                        public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideWithItsWalAndTheStoreStartsEmpty) {
  fs::create_directories(folder_);
  GetParam().damage(file());
  const std::string damaged_bytes = ReadBytes(file());
  WriteBytes(fs::path(file().string() + "-wal"), "stale wal");
  log::Clear();

  {
    auto store = KeyValueStore::Open(folder_);
    EXPECT_EQ(store->path(), file());
    EXPECT_TRUE(store->All().empty());
    store->SetInt("user_coin", 5);
  }
  EXPECT_TRUE(LogHasError("player data store \"" + file().string() + "\" is damaged ("));
  EXPECT_EQ(log::Lines().size(), 1u) << "one clear line, not a cascade";

  // The main file and its -wal (and -shm, when SQLite made one) are renamed as they were.
  std::vector<fs::path> moved;
  for (const fs::path& f : FilesStartingWith(folder_, "player.db.damaged-")) {
    if (!f.string().ends_with("-wal") && !f.string().ends_with("-shm")) moved.push_back(f);
  }
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(ReadBytes(moved[0]) == damaged_bytes) << "the damaged file was changed";
  EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), "stale wal");

  // The fresh file is a working store.
  log::Clear();
  EXPECT_EQ(KeyValueStore::Open(folder_)->GetInt("user_coin"), 5);
  EXPECT_TRUE(log::Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFileTest,
    ::testing::Values(
        DamageCase{"GarbageBytes",
                   [](const fs::path& file) {
                     WriteBytes(file, std::string(5000, '\x5a') + "definitely not sqlite");
                   }},
        DamageCase{"TruncatedDatabase",
                   [](const fs::path& file) {
                     {
                       auto store = KeyValueStore::Open(file.parent_path());
                       for (int i = 0; i < 500; ++i) {
                         store->SetString("main_level_data" + std::to_string(i),
                                          std::string(100, 'v'));
                       }
                     }
                     fs::resize_file(file, fs::file_size(file) / 2);
                   }},
        DamageCase{"AnotherProgramsDatabase",
                   [](const fs::path& file) {
                     sqlite3* db = nullptr;
                     sqlite3_open(file.c_str(), &db);
                     sqlite3_exec(db,
                                  "CREATE TABLE notes(text); INSERT INTO notes "
                                  "VALUES('keep me');",
                                  nullptr, nullptr, nullptr);
                     sqlite3_close(db);
                   }},
        DamageCase{"TableOfAnotherShape",
                   [](const fs::path& file) {
                     sqlite3* db = nullptr;
                     sqlite3_open(file.c_str(), &db);
                     sqlite3_exec(db, "CREATE TABLE kv(a); PRAGMA user_version = 1;", nullptr,
                                  nullptr, nullptr);
                     sqlite3_close(db);
                   }},
        // Our version and our columns, but not our statement: not ours.
        DamageCase{"LooksLikeOurs",
                   [](const fs::path& file) {
                     sqlite3* db = nullptr;
                     sqlite3_open(file.c_str(), &db);
                     sqlite3_exec(db,
                                  "CREATE TABLE kv(key, kind, value);"
                                  "INSERT INTO kv VALUES('user_coin', 1, 7);"
                                  "PRAGMA user_version = 1;",
                                  nullptr, nullptr, nullptr);
                     sqlite3_close(db);
                   }},
        // Our very table, marked by another program.
        DamageCase{"AnotherProgramsMark",
                   [](const fs::path& file) {
                     sqlite3* db = nullptr;
                     sqlite3_open(file.c_str(), &db);
                     sqlite3_exec(
                         db, (std::string(kOldSchema) + "PRAGMA application_id = 1234;").c_str(),
                         nullptr, nullptr, nullptr);
                     sqlite3_close(db);
                   }},
        // An old save with a table added by hand.
        DamageCase{"OursWithMore",
                   [](const fs::path& file) {
                     sqlite3* db = nullptr;
                     sqlite3_open(file.c_str(), &db);
                     sqlite3_exec(db, (std::string(kOldSchema) + "CREATE TABLE x(y);").c_str(),
                                  nullptr, nullptr, nullptr);
                     sqlite3_close(db);
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& param) {
      return std::string(param.param.name);
    });

// Another program holding the write lock: the write waits, is tried again, and then reports
// that it did not happen; the store keeps the old value.
TEST_F(KeyValueStoreTest, AWriteThatCannotCommitIsRefusedAndTheOldValueStays) {
  auto store = KeyValueStore::Open(folder_);
  ASSERT_TRUE(store->SetInt("user_coin", 123));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  log::Clear();
  EXPECT_FALSE(store->SetInt("user_coin", 128));
  EXPECT_EQ(store->GetInt("user_coin"), 123);
  ASSERT_EQ(log::Lines().size(), 1u);
  EXPECT_TRUE(
      LogHasError("cannot write \"user_coin\": database is locked; it keeps its old value"));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(store->SetInt("user_coin", 128));
}

// A change that spans keys (coins paid, a skin owned, the skin in use) lands whole or not at
// all: refused at its start by another program's lock, or half way by a failing row.
TEST_F(KeyValueStoreTest, SeveralKeysCommitTogetherOrNotAtAll) {
  auto store = KeyValueStore::Open(folder_);
  ASSERT_TRUE(store->SetInt("user_coin", 500));
  ASSERT_TRUE(store->SetMany({{"user_coin", 300},
                              {"get_ball_skin_data1", 1},
                              {"bonus", 0.5f},
                              {"try_ball_skin_data1", std::string("2026-12-24 10:00:00")}}));
  EXPECT_EQ(store->Find("user_coin"), StoreValue(300));
  EXPECT_EQ(store->Find("get_ball_skin_data1"), StoreValue(1));
  EXPECT_EQ(store->Find("bonus"), StoreValue(0.5f));
  EXPECT_EQ(store->Find("try_ball_skin_data1"), StoreValue(std::string("2026-12-24 10:00:00")));

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  log::Clear();
  EXPECT_FALSE(store->SetMany({{"user_coin", 100}, {"get_ball_skin_data2", 1}}));
  ASSERT_EQ(log::Lines().size(), 1u);
  EXPECT_TRUE(
      LogHasError("cannot write \"user_coin\", \"get_ball_skin_data2\" together: database is "
                  "locked; they keep their old values"));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);

  // Another program's trigger refuses the second row: the first is taken back with it.
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'boom' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  log::Clear();
  EXPECT_FALSE(store->SetMany({{"user_coin", 100}, {"boom", 1}}));
  EXPECT_TRUE(LogHasError("together: refused; they keep their old values"));
  EXPECT_EQ(store->GetInt("user_coin"), 300);
  EXPECT_FALSE(store->HasKey("get_ball_skin_data2"));
  EXPECT_FALSE(store->HasKey("boom"));
  sqlite3_exec(other, "DROP TRIGGER refuse", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_TRUE(store->SetMany({{"user_coin", 100}, {"get_ball_skin_data2", 1}}));
  store.reset();
  store = KeyValueStore::Open(folder_);
  EXPECT_EQ(store->GetInt("user_coin"), 100);
  EXPECT_EQ(store->GetInt("get_ball_skin_data2"), 1);
}

struct WalDamageCase {
  const char* name;
  void (*damage)(const fs::path& wal);
  const char* warning;
};
void PrintTo(const WalDamageCase& c, std::ostream* os) { *os << c.name; }

class WalDamageTest : public KeyValueStoreTest,
                      public ::testing::WithParamInterface<WalDamageCase> {};

// Writes reach the main file within about a second, so damage to the -wal file after a kill
// loses only the newest ones, and the next start says that it did.
TEST_P(WalDamageTest, LosesOnlyWritesNewerThanTheLastCheckpointAndSaysSo) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    log::SetEcho(false);
    auto store = KeyValueStore::Open(folder_);
    for (int i = 0; i < 20; ++i) store->SetInt("kept" + std::to_string(i), i);
    usleep(1'100'000);
    store->SetInt("kept20", 20);  // a second after the first: copied into the main file
    for (int i = 0; i < 5; ++i) store->SetInt("recent" + std::to_string(i), i);
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  GetParam().damage(fs::path(file().string() + "-wal"));

  auto store = KeyValueStore::Open(folder_);
  EXPECT_EQ(store->path(), file());
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(store->GetInt("kept" + std::to_string(i)), i) << i;
  EXPECT_FALSE(store->HasKey("recent4"));
  ASSERT_EQ(log::Lines().size(), 1u);
  EXPECT_EQ(log::Lines()[0].level, LogLevel::Warning);
  EXPECT_NE(log::Lines()[0].text.find(GetParam().warning), std::string::npos)
      << log::Lines()[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Damage, WalDamageTest,
    ::testing::Values(
        WalDamageCase{"Deleted", [](const fs::path& wal) { fs::remove(wal); },
                      "the write-ahead log \"player.db-wal\" is missing although writes were "
                      "waiting in it; they are lost"},
        WalDamageCase{"Truncated",
                      [](const fs::path& wal) { fs::resize_file(wal, fs::file_size(wal) / 2); },
                      "of the write-ahead log \"player.db-wal\" did not replay"}),
    [](const ::testing::TestParamInfo<WalDamageCase>& param) {
      return std::string(param.param.name);
    });

// A kill with the log intact: everything replays, and nothing is reported.
TEST_F(KeyValueStoreTest, AnIntactLogAfterAKillReplaysWithoutAWord) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = KeyValueStore::Open(folder_);
    for (int i = 0; i < 30; ++i) store->SetInt("k" + std::to_string(i), i);
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  auto store = KeyValueStore::Open(folder_);
  EXPECT_EQ(store->GetInt("k29"), 29);
  EXPECT_TRUE(log::Lines().empty());
}

// Runs `body` in a child process that file permissions apply to (root gives up its rights
// and becomes nobody); the child's exit code, 0 when every check in it held.
int RunUnprivileged(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

struct ReadOnlyCase {
  const char* name;
  fs::perms folder;
  fs::perms file;
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyTest : public KeyValueStoreTest,
                     public ::testing::WithParamInterface<ReadOnlyCase> {};

// Progress that cannot be written is still read, the run goes on in memory, one line says
// that nothing will be kept, and the file stays as it was.
TEST_P(ReadOnlyTest, ProgressIsReadAndTheRunGoesOnInMemory) {
  KeyValueStore::Open(folder_)->SetInt("user_coin", 77);  // closed cleanly: no -wal, no -shm
  const std::string bytes = ReadBytes(file());
  fs::permissions(file(), GetParam().file);
  fs::permissions(folder_, GetParam().folder);
  const int failed = RunUnprivileged([&] {
    log::Clear();
    auto store = KeyValueStore::Open(folder_);
    if (store->GetInt("user_coin") != 77) return 1;
    if (log::Lines().size() != 1 || !LogHasError("cannot be written (read-only); progress is "
                                                 "read from it but nothing will be kept")) {
      return 2;
    }
    if (!store->SetInt("user_coin", 80) || store->GetInt("user_coin") != 80) return 3;
    store->Save();
    return 0;
  });
  fs::permissions(folder_, fs::perms::owner_all);
  fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(ReadBytes(file()) == bytes) << "the file was changed";
  EXPECT_EQ(KeyValueStore::Open(folder_)->GetInt("user_coin"), 77);
}

constexpr fs::perms kAllRead =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kAllReadWrite =
    kAllRead | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
constexpr fs::perms kAllExec =
    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyTest,
    ::testing::Values(ReadOnlyCase{"ReadOnlyFile", kAllReadWrite | kAllExec, kAllRead},
                      ReadOnlyCase{"ReadOnlyFolder", kAllRead | kAllExec, kAllReadWrite}),
    [](const ::testing::TestParamInfo<ReadOnlyCase>& param) {
      return std::string(param.param.name);
    });

TEST_F(KeyValueStoreTest, FileOfANewerFormatIsLeftUntouched) {
  fs::create_directories(folder_);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  // A newer build of ours marks its files as every build does.
  sqlite3_exec(db,
               "CREATE TABLE kv2(x); PRAGMA user_version = 2; PRAGMA application_id = 1263687256;",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  const std::string bytes = ReadBytes(file());

  auto store = KeyValueStore::Open(folder_);
  EXPECT_TRUE(store->path().empty());
  EXPECT_TRUE(LogHasError("is newer than this build's 1"));
  store->SetInt("user_coin", 9);  // the run goes on in memory
  EXPECT_EQ(store->GetInt("user_coin"), 9);
  store->Save();
  store.reset();
  EXPECT_TRUE(ReadBytes(file()) == bytes) << "the file was changed";
  EXPECT_TRUE(FilesStartingWith(folder_, "player.db.damaged-").empty());
}

TEST_F(KeyValueStoreTest, UnusableFolderKeepsDataInMemory) {
  WriteBytes(folder_ / "save", "a file where the folder should be");
  auto store = KeyValueStore::Open(folder_ / "save");
  EXPECT_TRUE(store->path().empty());
  EXPECT_TRUE(LogHasError("keeping player data in memory for this run"));
  store->SetFloat("volume", 0.25f);
  EXPECT_EQ(store->GetFloat("volume"), 0.25f);
}

TEST(DefaultDataDirTest, PrefersOverrideThenXdgDataHomeThenHome) {
  auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto old_xdg = keep("XDG_DATA_HOME");
  const auto old_home = keep("HOME");
  const struct {
    const char* xdg;  // nullptr: unset
    const char* override_dir;
    fs::path expected;
  } cases[] = {
      {"/xdg/data", "", "/xdg/data/korvalix"},
      {"/xdg/data", "/chosen", "/chosen"},
      {nullptr, "", "/home/ana/.local/share/korvalix"},
      {"", "", "/home/ana/.local/share/korvalix"},
      {"relative/data", "", "/home/ana/.local/share/korvalix"},  // XDG ignores relative values
  };
  setenv("HOME", "/home/ana", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    if (c.xdg) {
      setenv("XDG_DATA_HOME", c.xdg, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(DefaultDataDir(c.override_dir), c.expected);
  }
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) {
      setenv(name, v->c_str(), 1);
    } else {
      unsetenv(name);
    }
  };
  restore("XDG_DATA_HOME", old_xdg);
  restore("HOME", old_home);
}

}  // namespace
}  // namespace kx
