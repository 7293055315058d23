// korvalix-soak: a bot that plays every stage through the automation driver with random but
// plausible input (holds of either half of the screen, pauses, lifts, retries), for a number
// of attempts per stage, walks the menu's screens by clicking their buttons after every round,
// and checks that the game keeps answering and that its memory stays flat: the heap's bytes
// after each attempt, after `--warm-up` rounds, must not climb by more than `--max-leak`
// bytes per attempt (a least-squares line through them), and the resident size must not grow
// by more than `--max-growth-mb` from the end of the first round to the end.
//
//   korvalix-soak [--attempts N] [--seconds S] [--seed S] [--warm-up R] [--max-leak B]
//                 [--max-growth-mb M]

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  int attempts = 3;
  int seconds = 40;  // of play per attempt at most
  unsigned seed = 1;
  int warmUp = 3;        // rounds that fill the caches before the heap is watched
  double maxLeak = 512;  // bytes per attempt
  double maxGrowthMb = 16;
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view arg = argv[i], value = argv[i + 1];
    auto number = [&](auto& out) {
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
      return ec == std::errc() && p == value.data() + value.size();
    };
    if (arg == "--attempts") {
      if (!number(o.attempts) || o.attempts < 1) return false;
    } else if (arg == "--seconds") {
      if (!number(o.seconds) || o.seconds < 1) return false;
    } else if (arg == "--seed") {
      if (!number(o.seed)) return false;
    } else if (arg == "--warm-up") {
      if (!number(o.warmUp) || o.warmUp < 1) return false;
    } else if (arg == "--max-leak") {
      if (!number(o.maxLeak)) return false;
    } else if (arg == "--max-growth-mb") {
      if (!number(o.maxGrowthMb)) return false;
    } else {
      return false;
    }
  }
  return argc % 2 == 1;
}

// The slope of the least-squares line through `y` at x = 0, 1, 2, ...
double Slope(const std::vector<double>& y) {
  const double n = static_cast<double>(y.size());
  if (n < 2) return 0;
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    const double x = static_cast<double>(i);
    sx += x;
    sy += y[i];
    sxx += x * x;
    sxy += x * y[i];
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// The child's resident size in MB, from /proc.
double ResidentMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

class Bot {
 public:
  Bot(gametest::KorvalixProcess& game, unsigned seed, int seconds)
      : game_(game), random_(seed), frames_(seconds * 60) {}

  // False when the game stopped answering or refused a command.
  bool Do(const std::string& line) {
    const json answer = game_.Send(line);
    if (answer.value("ok", false)) {
      last_ = answer;
      ++commands_;
      return true;
    }
    std::fprintf(stderr, "korvalix-soak: %s answered %s\n", line.c_str(), answer.dump().c_str());
    return false;
  }
  const json& last() const { return last_; }

  // One attempt at a stage: up to `seconds` of play, or until it is won or lost.
  bool Attempt(int stage) {
    if (!Do(R"({"cmd":"call","path":"StageManager.GameStart","args":[)" + std::to_string(stage) +
            "]}")) {
      return false;
    }
    for (int frames = 0; frames < frames_;) {
      const int action = Pick(0, 9);
      const int hold = Pick(5, 90);
      if (action < 8) {
        // A finger somewhere on one half, as a player holds it.
        const int x = action < 4 ? Pick(40, 500) : Pick(580, 1040);
        if (!Do(R"({"cmd":"pointer","state":"down","x":)" + std::to_string(x) +
                ",\"y\":" + std::to_string(Pick(300, 1700)) + "}") ||
            !Do(R"({"cmd":"tick","frames":)" + std::to_string(hold) + "}") ||
            !Do(R"({"cmd":"pointer","state":"up"})")) {
          return false;
        }
      } else if (!Do(R"({"cmd":"tick","frames":)" + std::to_string(hold) + "}")) {
        return false;
      }
      frames += hold;
      if (!Do(R"({"cmd":"get","path":"StageManager.currentStageStatus"})")) return false;
      const int status = last_.value("value", 0);
      if (status == 3) ++wins_;
      if (status == 3 || status == 4) {
        // Won or lost: its screens (which come a moment later) go as the player leaves.
        if (!Do(R"({"cmd":"tick","frames":240})")) return false;
        for (const char* panel : {"CollectStarPanel", "VictoryPanel", "DefeatPanel"}) {
          if (!Do(R"({"cmd":"call","path":"UIManager.Close","args":[")" + std::string(panel) +
                  R"("]})")) {
            return false;
          }
        }
        break;
      }
    }
    // Drain what the driver keeps, as a reader would now and then.
    return Do(R"({"cmd":"call","path":"StageManager.GameExit"})") &&
           Do(R"({"cmd":"tick","frames":2})") && Do(R"({"cmd":"messages"})") &&
           Do(R"({"cmd":"log"})");
  }

  // The menu's screens, each opened by its button as a player taps it and closed by the back
  // key: the stage list, the skin shop (every tab), the coin store, the settings, and the lucky
  // spin (a screen of the victory; opened by name here, since a win is not certain).
  bool WalkScreens() {
    struct Screen {
      const char* open;
      std::vector<const char*> inside;
    };
    const Screen screens[] = {
        {"MainPanel_0/Stages", {}},
        {"MainPanel_0/Skins",
         {"SkinPanel_0/Tabs/Trailing", "SkinPanel_0/Tabs/Button", "SkinPanel_0/Tabs/Theme",
          "SkinPanel_0/Tabs/Ball"}},
        {"MainPanel_0/Store", {}},
        {"MainPanel_0/Settings", {}},
    };
    auto click = [&](const std::string& path) {
      if (Do(R"({"cmd":"click","path":"Game/UIRoot/)" + path + "\"}") &&
          Do(R"({"cmd":"tick","frames":30})")) {
        return true;
      }
      if (Do(R"({"cmd":"panels"})")) {
        std::fprintf(stderr, "korvalix-soak: the panels open: %s\n", last_["value"].dump().c_str());
      }
      return false;
    };
    auto back = [&] {
      return Do(R"({"cmd":"key","name":"back","state":"down"})") &&
             Do(R"({"cmd":"tick","frames":1})") &&
             Do(R"({"cmd":"key","name":"back","state":"up"})") &&
             Do(R"({"cmd":"tick","frames":40})");
    };
    // Whatever the last attempt left open goes first (a result may have led to the stage list,
    // a star panel may still be on its way).
    if (!Do(R"({"cmd":"panels"})")) return false;
    for (const json& panel : json(last_["value"])) {
      std::string name = panel.value("name", "");
      name = name.substr(0, name.rfind('_'));  // the panel's class, without its theme
      if (name == "GameHudPanel") continue;    // the stage's own, left by its Home button
      if (!Do(R"({"cmd":"call","path":"UIManager.Close","args":[")" + name + R"("]})")) {
        return false;
      }
    }
    // The menu, as a returning player finds it.
    if (!Do(R"({"cmd":"call","path":"StageManager.GameExit"})") ||
        !Do(R"({"cmd":"call","path":"UIManager.Open","args":["MainPanel"]})") ||
        !Do(R"({"cmd":"tick","frames":30})")) {
      return false;
    }
    for (const Screen& screen : screens) {
      if (!click(screen.open)) return false;
      for (const char* inside : screen.inside) {
        if (!click(inside)) return false;
      }
      if (!back()) return false;
    }
    return Do(R"({"cmd":"call","path":"UIManager.Open","args":["SpinPanel"]})") &&
           Do(R"({"cmd":"tick","frames":30})") && back() && Do(R"({"cmd":"messages"})") &&
           Do(R"({"cmd":"log"})");
  }

  // The bytes the game's heap holds now.
  bool HeapBytes(double& bytes) {
    if (!Do(R"({"cmd":"memory"})")) return false;
    bytes = last_["value"].value("heapBytes", 0.0);
    return true;
  }

  long commands() const { return commands_; }
  int wins() const { return wins_; }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  gametest::KorvalixProcess& game_;
  std::mt19937 random_;
  int frames_;
  json last_;
  long commands_ = 0;
  int wins_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArgs(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: korvalix-soak [--attempts N] [--seconds S] [--seed S] [--warm-up R] "
                 "[--max-leak B] [--max-growth-mb M]\n");
    return 2;
  }
  // Under AddressSanitizer freed memory is held back to catch late uses, which would read as
  // growth here; a small hold still catches the prompt ones. Other builds ignore this.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asanOptions = std::string(asan ? asan : "") + ":quarantine_size_mb=4";
  setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
  const fs::path dataDir =
      fs::temp_directory_path() / ("korvalix-soak-" + std::to_string(getpid()));
  fs::remove_all(dataDir);
  int failed = 0;
  {
    // A returning player: the first launch's tutorial would cover the menu.
    gametest::KorvalixProcess first({"--headless", "--automation", "--data-dir", dataDir.string()});
    first.Send(
        R"({"cmd":"call","path":"UserDataManager.SetUserData","args":["is_not_first_play",1]})");
    first.Send(R"({"cmd":"quit"})");
    first.Wait();
  }
  {
    gametest::KorvalixProcess game({"--headless", "--automation", "--data-dir", dataDir.string(),
                                    "--seed", std::to_string(options.seed)});
    Bot bot(game, options.seed, options.seconds);
    if (!bot.Do(R"({"cmd":"tick","frames":1})") ||
        !bot.Do(R"({"cmd":"get","path":"StageManager.mainConfig.maxLevel"})")) {
      return 1;
    }
    const int stages = bot.last().value("value", 0);
    double firstMb = 0, peakMb = 0, lastMb = 0;
    // The heap after every attempt once the warm-up rounds have filled the caches (the stages'
    // templates, the pools; the log keeps its newest 10,000 lines, a line or two an attempt).
    std::vector<double> heap;
    for (int round = 1; round <= options.attempts && !failed; ++round) {
      for (int stage = 1; stage <= stages && !failed; ++stage) {
        double bytes = 0;
        failed = !bot.Attempt(stage) || !bot.HeapBytes(bytes);
        if (round > options.warmUp) heap.push_back(bytes);
      }
      failed = failed || !bot.WalkScreens();
      lastMb = ResidentMb(game.pid());
      if (round == 1) firstMb = lastMb;
      peakMb = std::max(peakMb, lastMb);
      std::printf("round %d: %d stages played, screens walked, resident %.1f MB, heap %.3f MB\n",
                  round, stages, lastMb, heap.empty() ? 0.0 : heap.back() / 1e6);
      std::fflush(stdout);
    }
    const double growth = lastMb - firstMb;
    const double leak = Slope(heap);
    if (!failed && options.attempts > 1 && growth > options.maxGrowthMb) {
      std::printf("korvalix-soak: memory grew %.1f MB after the first round (at most %.1f)\n",
                  growth, options.maxGrowthMb);
      failed = 1;
    }
    if (!failed && heap.size() >= 2 && leak > options.maxLeak) {
      std::printf(
          "korvalix-soak: the heap grew %.0f bytes per attempt after the warm-up "
          "(at most %.0f)\n",
          leak, options.maxLeak);
      failed = 1;
    }
    std::printf(
        "korvalix-soak: %d attempts at each of %d stages, %d won, %ld commands; resident "
        "%.1f MB after the first round, %.1f MB at the end, %.1f MB at most; heap %+.0f bytes "
        "per attempt over %zu attempts: %s\n",
        options.attempts, stages, bot.wins(), bot.commands(), firstMb, lastMb, peakMb, leak,
        heap.size(), failed ? "FAILED" : "within bounds");
    game.Send(R"({"cmd":"quit"})");
    if (game.Wait() != 0) {
      std::printf("korvalix-soak: the game did not quit cleanly\n");
      failed = 1;
    }
  }
  fs::remove_all(dataDir);
  return failed;
}
