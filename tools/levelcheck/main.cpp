// korvalix-levelcheck: proves that every stage can be won with all its stars.
//
//   korvalix-levelcheck search [STAGES]   finds winning input and stores it as a replay
//   korvalix-levelcheck verify [STAGES]   replays every stored solution, expecting the same win
//
// STAGES: "3", "1-10" or "1,4,7"; by default every stage in the content folder. One line per
// stage; the exit code is non-zero when a stage cannot be won with three stars.

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "game/stage/stage_manager.h"
#include "tools/levelcheck/search.h"

namespace fs = std::filesystem;

namespace {

bool ParseInt(std::string_view s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseStages(std::string_view text, std::vector<int>& out) {
  while (!text.empty()) {
    const auto comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    const auto dash = part.find('-');
    int a = 0, b = 0;
    if (dash == std::string_view::npos) {
      if (!ParseInt(part, a)) return false;
      b = a;
    } else if (!ParseInt(part.substr(0, dash), a) || !ParseInt(part.substr(dash + 1), b)) {
      return false;
    }
    if (a < 1 || b < a) return false;
    for (int n = a; n <= b; ++n) out.push_back(n);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
  }
  return true;
}

// Stages 1, 2, ... as long as their templates exist.
std::vector<int> StagesInContent(const fs::path& content) {
  kx::Resources resources(content);
  std::vector<int> out;
  for (int n = 1; resources.Exists(StageManager::StagePath(n, 10), ".json"); ++n) out.push_back(n);
  return out;
}

void PrintLine(int stage, const char* outcome, const RunState& s, long simulated, double wall) {
  std::printf("stage %2d  %-10s stars %d  play %6.2f s  frames %9ld  wall %7.2f s  (%.0fx)\n",
              stage, outcome, s.stars, s.playTime, simulated, wall,
              wall > 0 ? simulated / 60.0 / wall : 0.0);
  std::fflush(stdout);
}

int Usage() {
  std::fprintf(stderr,
               "usage: korvalix-levelcheck search|verify [STAGES] [--content DIR]\n"
               "                           [--solutions DIR] [--beam K] [--step-frames F]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string_view mode = argv[1];
  if (mode != "search" && mode != "verify") return Usage();
  fs::path content = KX_DEFAULT_CONTENT_DIR;
  fs::path solutions = KX_DEFAULT_SOLUTIONS_DIR;
  SearchOptions options;
  std::vector<int> stages;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::string_view { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--content")
      content = std::string(value());
    else if (arg == "--solutions")
      solutions = std::string(value());
    else if (arg == "--beam") {
      if (!ParseInt(value(), options.beam) || options.beam < 1) return Usage();
    } else if (arg == "--step-frames") {
      if (!ParseInt(value(), options.stepFrames) || options.stepFrames < 1) return Usage();
    } else if (!ParseStages(arg, stages)) {
      return Usage();
    }
  }
  if (stages.empty()) stages = StagesInContent(content);
  if (stages.empty()) {
    std::fprintf(stderr, "korvalix-levelcheck: no stages in %s\n", content.c_str());
    return 1;
  }

  kx::log::SetEcho(false);  // the game's log would drown the report
  char scratchTemplate[] = "/tmp/korvalix-levelcheck-XXXXXX";
  if (!mkdtemp(scratchTemplate)) {
    std::perror("korvalix-levelcheck: scratch folder");
    return 1;
  }
  const Paths paths{content, scratchTemplate};
  int failures = 0;
  for (int stage : stages) {
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const fs::path file = Replay::FileFor(solutions, stage);
    if (mode == "search") {
      long simulated = 0;
      const auto found = Search(paths, stage, options, simulated);
      if (!found) {
        PrintLine(stage, "NOT WON", {}, simulated, seconds());
        ++failures;
        continue;
      }
      fs::create_directories(solutions);
      found->Save(file);
      const Outcome o = Play(paths, stage, found->inputs, found->stepFrames, found->frameDt);
      PrintLine(stage, "won", o.state, simulated, seconds());
    } else {
      std::string error;
      const auto replay = Replay::Load(file, error);
      if (!replay) {
        std::printf("stage %2d  %s\n", stage, error.c_str());
        ++failures;
        continue;
      }
      const Outcome o = Play(paths, stage, replay->inputs, replay->stepFrames, replay->frameDt);
      const bool same = o.state.won && o.state.stars == 3 && o.state.frames == replay->frame;
      PrintLine(stage, same ? "won" : "CHANGED", o.state, o.framesSimulated, seconds());
      if (!same) {
        std::printf(
            "stage %2d  expected a win with 3 stars at frame %ld; got %s with %d stars "
            "after %ld frames\n",
            stage, replay->frame, o.state.won ? "a win" : "no win", o.state.stars, o.state.frames);
        ++failures;
      }
    }
  }
  fs::remove_all(scratchTemplate);
  if (failures)
    std::printf("%d of %zu stages cannot be won with three stars\n", failures, stages.size());
  return failures ? 1 : 0;
}
