// korvalix-killtest: starts the game under the automation driver, makes store writes and skin
// purchases through it, kills it with SIGKILL at a random moment (often in the middle of a
// save), starts it again and checks that every write the driver acknowledged is there, that
// no purchase was left half made (coins spent and the skin not owned, or the reverse), and
// that the database passes PRAGMA integrity_check. One save folder across all rounds, so each
// round also recovers from the kill before it.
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

// The skins a round may buy: the ball, trailing and goal-button skins of the shipped content.
struct SkinKind {
  int type;  // ETrySkinType
  const char* ownedKey;
  int count;
};
constexpr SkinKind kSkinKinds[] = {
    {0, "get_ball_skin_data", 12}, {1, "get_trailing_data", 8}, {2, "get_button_skin_data", 8}};

// What the game must show after the next start: the acknowledged writes (a lower bound), and
// how many coins the unanswered ones may have added on top. Coins are counted as earned: the
// balance plus the prices of the skins bought, so a purchase half made shows as coins lost
// or coins made.
struct Expected {
  std::map<std::string, int> keys;
  long long earned = 0;
  long long coinsPending = 0;
  std::map<std::string, int> bought;  // owned key of each skin bought, with its price
  std::map<std::string, int> buying;  // purchases sent and not answered: they may have landed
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
      expected_.earned += c.coins;
      if (!c.skin.empty()) {
        expected_.buying.erase(c.skin);
        if (answer.value("value", false)) expected_.bought[c.skin] = c.price;
      }
      acknowledged += !c.key.empty() || c.coins > 0 || !c.skin.empty();
    }
    // The kill: a burst of commands written without waiting, then SIGKILL a moment later.
    killedInSave = false;
    for (int n = Pick(1, 8); n > 0; --n) {
      Command c = Next();
      if (Pick(0, 3) == 0) {
        c = Plain(R"({"cmd":"call","path":"UserDataManager.SaveUserData"})");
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
    int coins = 0;     // coins added, or 0
    std::string skin;  // the owned key of the skin bought, or none
    int price = 0;
  };
  static Command Plain(std::string line) {
    Command c;
    c.line = std::move(line);
    return c;
  }

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  Command Next() {
    const int kind = Pick(0, 10);
    if (kind < 6) {
      const std::string key = "killtest" + std::to_string(nextKey_++);
      const int value = Pick(1, 1000000);
      Command c = Plain(R"({"cmd":"call","path":"UserDataManager.SetUserData","args":[")" + key +
                        "\"," + std::to_string(value) + "]}");
      c.key = key;
      c.value = value;
      return c;
    }
    if (kind < 8) {
      const int coins = Pick(1, 9);
      Command c = Plain(R"({"cmd":"call","path":"UserDataManager.AddCoins","args":[)" +
                        std::to_string(coins) + "]}");
      c.coins = coins;
      return c;
    }
    if (kind < 9) {
      if (Command buy = Purchase(); !buy.line.empty()) return buy;
    }
    if (kind < 10) return Plain(R"({"cmd":"call","path":"UserDataManager.SaveUserData"})");
    return Plain(R"({"cmd":"tick","frames":)" + std::to_string(Pick(1, 5)) + "}");
  }

  // A skin neither bought nor being bought, at a price of a few coins; none when all are.
  Command Purchase() {
    const SkinKind& kind = kSkinKinds[Pick(0, 2)];
    const int id = Pick(1, kind.count);
    const std::string skin = kind.ownedKey + std::to_string(id);
    if (expected_.bought.count(skin) || expected_.buying.count(skin)) return {};
    const int price = Pick(1, 5);
    expected_.buying[skin] = price;
    Command c = Plain(R"({"cmd":"call","path":"UserDataManager.BuySkin","args":[)" +
                      std::to_string(kind.type) + "," + std::to_string(id) + "," +
                      std::to_string(price) + "]}");
    c.skin = skin;
    c.price = price;
    return c;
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
    // Purchases left unanswered by the kill either landed whole or not at all.
    for (const auto& [skin, price] : expected_.buying) {
      if (values.value(skin, 0) == 1) expected_.bought[skin] = price;
    }
    expected_.buying.clear();
    long long earned = values.value("user_coin", 0LL);
    for (const auto& kind : kSkinKinds) {
      for (int id = 1; id <= kind.count; ++id) {
        const std::string skin = kind.ownedKey + std::to_string(id);
        if (values.value(skin, 0) != 1) {
          if (expected_.bought.count(skin)) return "an acknowledged purchase is missing: " + skin;
          continue;
        }
        const auto it = expected_.bought.find(skin);
        if (it == expected_.bought.end()) return skin + " is owned but was never bought";
        earned += it->second;
      }
    }
    if (earned < expected_.earned || earned > expected_.earned + expected_.coinsPending) {
      return "user_coin with the prices of the skins owned makes " + std::to_string(earned) +
             " coins earned, acknowledged " + std::to_string(expected_.earned) + " with " +
             std::to_string(expected_.coinsPending) + " more unanswered";
    }
    expected_.earned = earned;  // unanswered additions that landed are earned now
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
      "keys and %zu skins bought checked at the end: %s\n",
      options.rounds, acknowledged, inSave, expected.keys.size(), expected.bought.size(),
      failure.empty() ? "every acknowledged write was there" : failure.c_str());
  return failure.empty() ? 0 : 1;
}
