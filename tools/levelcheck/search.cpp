#include "tools/levelcheck/search.h"

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

namespace {

constexpr Hold kHolds[] = {Hold::Left, Hold::Right, Hold::None};

double Score(const RunState& s) {
  if (s.lost || (s.won && s.stars < 3)) return -std::numeric_limits<double>::infinity();
  if (s.won) return std::numeric_limits<double>::infinity();
  double nearest = std::numeric_limits<double>::infinity();
  for (kx::Vec2 star : s.stars_left)
    nearest = std::min<double>(nearest, kx::Distance(s.ball, star));
  if (s.stars_left.empty()) nearest = kx::Distance(s.ball, s.goal);
  return 100.0 * s.stars - nearest;
}

}  // namespace

Outcome Play(const Paths& paths, int stage, const std::string& inputs, int stepFrames,
             float frameDt) {
  StageRun run(paths.content, paths.scratch, stage, frameDt);
  Outcome out;
  if (!run.ok()) return out;
  for (char c : inputs) {
    run.Step(static_cast<Hold>(c), stepFrames);
    if (run.State().won) break;
  }
  out.state = run.State();
  out.framesSimulated = out.state.frames;
  return out;
}

std::optional<Replay> Search(const Paths& paths, int stage, const SearchOptions& options,
                             long& framesSimulated) {
  struct Candidate {
    std::string inputs;
    double score;
  };
  std::vector<Candidate> beam{{"", 0}};
  const int maxSteps =
      static_cast<int>(options.maxSeconds / (options.stepFrames * options.frameDt));
  for (int depth = 1; depth <= maxSteps && !beam.empty(); ++depth) {
    std::vector<Candidate> next;
    for (const Candidate& parent : beam) {
      for (Hold h : kHolds) {
        std::string inputs = parent.inputs + static_cast<char>(h);
        const Outcome o = Play(paths, stage, inputs, options.stepFrames, options.frameDt);
        framesSimulated += o.framesSimulated;
        const double score = Score(o.state);
        if (score == std::numeric_limits<double>::infinity()) {
          Replay r;
          r.stage = stage;
          r.frameDt = options.frameDt;
          r.stepFrames = options.stepFrames;
          r.inputs = std::move(inputs);
          r.won = true;
          r.stars = o.state.stars;
          r.frame = o.state.frames;
          return r;
        }
        if (score > -std::numeric_limits<double>::infinity()) next.push_back({inputs, score});
      }
    }
    // Best first; equal scores keep their order, so the search is reproducible.
    std::stable_sort(next.begin(), next.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    if (static_cast<int>(next.size()) > options.beam) next.resize(options.beam);
    beam = std::move(next);
  }
  return std::nullopt;
}
