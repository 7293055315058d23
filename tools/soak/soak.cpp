// korvalix-soak: a bot that plays every stage through the automation driver with random but
// plausible input (holds of either half of the screen, pauses, lifts, retries), for a number
// of attempts per stage, and checks that the game keeps answering and that its memory stays
// flat: the resident size after the first round over every stage against the last.
//
//   korvalix-soak [--attempts N] [--seed S] [--max-growth-mb M]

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

#include "tests/game/support/korvalix_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Options {
  int attempts = 3;
  unsigned seed = 1;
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
    } else if (arg == "--seed") {
      if (!number(o.seed)) return false;
    } else if (arg == "--max-growth-mb") {
      if (!number(o.maxGrowthMb)) return false;
    } else {
      return false;
    }
  }
  return argc % 2 == 1;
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
  Bot(gametest::KorvalixProcess& game, unsigned seed) : game_(game), random_(seed) {}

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

  // One attempt at a stage: up to 40 s of play, or until it is won or lost.
  bool Attempt(int stage) {
    if (!Do(R"({"cmd":"call","path":"StageManager.GameStart","args":[)" + std::to_string(stage) +
            "]}")) {
      return false;
    }
    for (int frames = 0; frames < 40 * 60;) {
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
      if (status == 3 || status == 4) break;  // won or lost
    }
    // Drain what the driver keeps, as a reader would now and then.
    return Do(R"({"cmd":"call","path":"StageManager.GameExit"})") &&
           Do(R"({"cmd":"tick","frames":2})") && Do(R"({"cmd":"messages"})") &&
           Do(R"({"cmd":"log"})");
  }

  long commands() const { return commands_; }
  int wins() const { return wins_; }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  gametest::KorvalixProcess& game_;
  std::mt19937 random_;
  json last_;
  long commands_ = 0;
  int wins_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArgs(argc, argv, options)) {
    std::fprintf(stderr, "usage: korvalix-soak [--attempts N] [--seed S] [--max-growth-mb M]\n");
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
    gametest::KorvalixProcess game({"--headless", "--automation", "--data-dir", dataDir.string(),
                                    "--seed", std::to_string(options.seed)});
    Bot bot(game, options.seed);
    if (!bot.Do(R"({"cmd":"tick","frames":1})") ||
        !bot.Do(R"({"cmd":"get","path":"StageManager.mainConfig.maxLevel"})")) {
      return 1;
    }
    const int stages = bot.last().value("value", 0);
    double firstMb = 0, peakMb = 0, lastMb = 0;
    for (int round = 1; round <= options.attempts && !failed; ++round) {
      for (int stage = 1; stage <= stages && !failed; ++stage) failed = !bot.Attempt(stage);
      lastMb = ResidentMb(game.pid());
      if (round == 1) firstMb = lastMb;
      peakMb = std::max(peakMb, lastMb);
      std::printf("round %d: %d stages played, resident %.1f MB\n", round, stages, lastMb);
    }
    const double growth = lastMb - firstMb;
    if (!failed && options.attempts > 1 && growth > options.maxGrowthMb) {
      std::printf("korvalix-soak: memory grew %.1f MB after the first round (at most %.1f)\n",
                  growth, options.maxGrowthMb);
      failed = 1;
    }
    std::printf(
        "korvalix-soak: %d attempts at each of %d stages, %d won, %ld commands; resident "
        "%.1f MB after the first round, %.1f MB at the end, %.1f MB at most: %s\n",
        options.attempts, stages, bot.wins(), bot.commands(), firstMb, lastMb, peakMb,
        failed ? "FAILED" : "flat");
    game.Send(R"({"cmd":"quit"})");
  }
  fs::remove_all(dataDir);
  return failed;
}
