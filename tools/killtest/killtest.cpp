// korvalix-killtest: starts the game under the automation driver, makes store writes through
// it, kills it with SIGKILL at a random moment (often in the middle of a save), starts it
// again and checks that every write the driver acknowledged is there and that the database
// passes PRAGMA integrity_check. One save folder across all rounds, so each round also
// recovers from the kill before it.
//
//   korvalix-killtest [--rounds N] [--seed S] [--data-dir DIR]

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game/support/korvalix_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Options {
  int rounds = 1000;
  unsigned seed = 1;
  fs::path dataDir;
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const std::string_view value = i + 1 < argc ? argv[i + 1] : "";
    auto number = [&](auto& out) {
      ++i;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
      return ec == std::errc() && p == value.data() + value.size();
    };
    if (arg == "--rounds") {
      if (!number(o.rounds) || o.rounds < 1) return false;
    } else if (arg == "--seed") {
      if (!number(o.seed)) return false;
    } else if (arg == "--data-dir") {
      o.dataDir = std::string(value);
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

// "ok", or what integrity_check found, from a read-only connection beside the running game.
std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (!result.empty()) result += "; ";
        result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      }
    }
    sqlite3_finalize(stmt);
  }
  if (result.empty()) result = std::string("cannot check: ") + sqlite3_errmsg(db);
  sqlite3_close(db);
  return result;
}

// What the game must show after the next start: the acknowledged writes (a lower bound), and
// how many coins the unanswered ones may have added on top.
struct Expected {
  std::map<std::string, int> keys;
  long long coins = 0;
  long long coinsPending = 0;
};

class Round {
 public:
  Round(const Options& o, std::mt19937& random, Expected& expected, long long& nextKey)
      : options_(o), random_(random), expected_(expected), nextKey_(nextKey) {}

  // Empty on success, else what went wrong.
  // `lastStart` only checks what the previous kill left.
  std::string Run(bool lastStart, bool& killedInSave, int& acknowledged) {
    gametest::KorvalixProcess game(
        {"--headless", "--automation", "--data-dir", options_.dataDir.string()});
    if (!game.running()) return "the game did not start";
    const json booted = game.Send(R"({"cmd":"tick","frames":1})");
    if (!booted.value("ok", false)) return "the game did not boot: " + booted.dump();
    if (std::string problem = Check(game); !problem.empty()) return problem;
    expected_.coinsPending = 0;
    if (lastStart) {
      game.Send(R"({"cmd":"quit"})");
      return {};
    }

    for (int n = Pick(1, 40); n > 0; --n) {
      const Command c = Next();
      const json answer = game.Send(c.line);
      if (!answer.value("ok", false)) return c.line + " answered " + answer.dump();
      if (!c.key.empty()) expected_.keys[c.key] = c.value;
      if (c.coins > 0) expected_.coins = answer.value("value", 0LL);
      acknowledged += !c.key.empty() || c.coins > 0;
    }
    // The kill: a burst of commands written without waiting, then SIGKILL a moment later.
    killedInSave = false;
    for (int n = Pick(1, 8); n > 0; --n) {
      Command c = Next();
      if (Pick(0, 3) == 0) {
        c = {R"({"cmd":"call","path":"UserDataManager.SaveUserData"})", {}, 0, 0};
        killedInSave = true;
      }
      expected_.coinsPending += c.coins;
      game.Write(c.line);
    }
    usleep(static_cast<useconds_t>(Pick(0, 3000)));
    game.Kill(SIGKILL);
    return {};
  }

 private:
  struct Command {
    std::string line;
    std::string key;  // a fresh key and its value, or none
    int value = 0;
    int coins = 0;  // coins added, or 0
  };

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  Command Next() {
    const int kind = Pick(0, 9);
    if (kind < 6) {
      const std::string key = "killtest" + std::to_string(nextKey_++);
      const int value = Pick(1, 1000000);
      return {R"({"cmd":"call","path":"UserDataManager.SetUserData","args":[")" + key + "\"," +
                  std::to_string(value) + "]}",
              key, value, 0};
    }
    if (kind < 8) {
      const int coins = Pick(1, 9);
      return {R"({"cmd":"call","path":"UserDataManager.AddCoins","args":[)" +
                  std::to_string(coins) + "]}",
              {},
              0,
              coins};
    }
    if (kind < 9) return {R"({"cmd":"call","path":"UserDataManager.SaveUserData"})", {}, 0, 0};
    return {R"({"cmd":"tick","frames":)" + std::to_string(Pick(1, 5)) + "}", {}, 0, 0};
  }

  std::string Check(gametest::KorvalixProcess& game) {
    const json store = game.Send(R"({"cmd":"store"})");
    if (!store.value("ok", false) || !store["value"].is_object()) {
      return "no store answer: " + store.dump();
    }
    const json& values = store["value"];
    for (const auto& [key, value] : expected_.keys) {
      if (!values.contains(key)) return "an acknowledged write is missing: " + key;
      if (values[key] != value) {
        return "an acknowledged write changed: " + key + " = " + values[key].dump() +
               ", acknowledged " + std::to_string(value);
      }
    }
    const long long coins = values.value("user_coin", 0LL);
    if (coins < expected_.coins || coins > expected_.coins + expected_.coinsPending) {
      return "user_coin is " + std::to_string(coins) + ", acknowledged " +
             std::to_string(expected_.coins) + " with " + std::to_string(expected_.coinsPending) +
             " more unanswered";
    }
    expected_.coins = coins;  // unanswered additions that landed are part of the balance now
    const std::string integrity = IntegrityCheck(options_.dataDir / "player.db");
    if (integrity != "ok") return "integrity_check: " + integrity;
    return {};
  }

  const Options& options_;
  std::mt19937& random_;
  Expected& expected_;
  long long& nextKey_;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArgs(argc, argv, options)) {
    std::fprintf(stderr, "usage: korvalix-killtest [--rounds N] [--seed S] [--data-dir DIR]\n");
    return 2;
  }
  const bool ownFolder = options.dataDir.empty();
  if (ownFolder) {
    options.dataDir = fs::temp_directory_path() / ("korvalix-killtest-" + std::to_string(getpid()));
    fs::remove_all(options.dataDir);
  }
  std::mt19937 random(options.seed);
  Expected expected;
  long long nextKey = 0;
  int acknowledged = 0, inSave = 0;
  std::string failure;
  // One round more than asked: the last start only checks the last kill.
  for (int round = 0; round <= options.rounds && failure.empty(); ++round) {
    bool killedInSave = false;
    Round r(options, random, expected, nextKey);
    failure = r.Run(round == options.rounds, killedInSave, acknowledged);
    inSave += killedInSave;
    if (!failure.empty()) failure = "start " + std::to_string(round + 1) + ": " + failure;
  }
  if (ownFolder) fs::remove_all(options.dataDir);
  std::printf(
      "korvalix-killtest: %d rounds, %d acknowledged writes, %d kills during a save, %zu "
      "keys checked at the end: %s\n",
      options.rounds, acknowledged, inSave, expected.keys.size(),
      failure.empty() ? "every acknowledged write was there" : failure.c_str());
  return failure.empty() ? 0 : 1;
}
