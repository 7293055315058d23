#include "tools/levelcheck/search.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

constexpr Hold kHolds[] = {Hold::Left, Hold::Right, Hold::None};
constexpr double kInf = std::numeric_limits<double>::infinity();

static_assert(std::is_trivially_copyable_v<RunState>, "a play's state goes through a pipe");

/// Plays inputs from `base`'s current state, each in a forked child, `jobs` at once.
class ForkedPlays {
 public:
  ForkedPlays(StageRun& base, int jobs, int stepFrames)
      : base_(base), jobs_(std::max(1, jobs)), stepFrames_(stepFrames) {}

  std::vector<RunState> PlayAll(const std::vector<std::string>& inputs) {
    std::vector<RunState> results(inputs.size());
    std::map<pid_t, std::pair<std::size_t, int>> running;  // pid -> (index, read end)
    std::size_t next = 0;
    while (next < inputs.size() || !running.empty()) {
      while (static_cast<int>(running.size()) < jobs_ && next < inputs.size()) {
        int fd[2];
        if (pipe(fd) != 0) {
          std::perror("korvalix-levelcheck: pipe");
          results[next++].lost = true;
          continue;
        }
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
          close(fd[0]);
          const RunState s = PlayHere(inputs[next]);
          const ssize_t written = write(fd[1], &s, sizeof s);
          _exit(written == static_cast<ssize_t>(sizeof s) ? 0 : 1);
        }
        close(fd[1]);
        if (pid < 0) {
          std::perror("korvalix-levelcheck: fork");
          close(fd[0]);
          results[next++].lost = true;
          continue;
        }
        running[pid] = {next++, fd[0]};
      }
      int status = 0;
      const pid_t done = waitpid(-1, &status, 0);
      const auto it = running.find(done);
      if (it == running.end()) continue;
      const auto [index, readEnd] = it->second;
      RunState s;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
          read(readEnd, &s, sizeof s) != static_cast<ssize_t>(sizeof s)) {
        s = RunState{};
        s.lost = true;  // a play that crashed counts as lost
      }
      results[index] = s;
      close(readEnd);
      running.erase(it);
    }
    return results;
  }

 private:
  RunState PlayHere(const std::string& inputs) {
    RunState s = base_.State();
    for (char c : inputs) {
      base_.Step(static_cast<Hold>(c), stepFrames_);
      s = base_.State();
      if (s.won || s.lost) break;
    }
    return s;
  }

  StageRun& base_;
  int jobs_;
  int stepFrames_;
};

struct Scorer {
  const StageMap& map;
  std::vector<int> starTarget;  // by star index (load order): the map's target
  int goalTarget;

  double operator()(const RunState& s) const {
    if (s.lost || (s.won && s.stars < 3)) return -kInf;
    if (s.won) return kInf;
    float nearest = StageMap::kFar;
    for (std::size_t i = 0; i < starTarget.size(); ++i) {
      if (s.starsLeft & (1u << i)) {
        nearest = std::min(nearest, map.DistanceTo(starTarget[i], s.ballLocal));
      }
    }
    if (s.starsLeft == 0) nearest = map.DistanceTo(goalTarget, s.ballLocal);
    // Out of the map's reach (carried by something it leaves out): still better than nothing.
    if (nearest >= StageMap::kFar) nearest = 100;
    return 1000.0 * s.stars - nearest;
  }
};

/// Candidates that end in nearly the same place play on alike; one of them is enough.
auto PlaceKey(const RunState& s) {
  auto bucket = [](float v, float size) { return static_cast<int>(std::floor(v / size)); };
  float angle = std::fmod(s.wallAngle, 360.0f);
  if (angle < 0) angle += 360;
  return std::tuple(s.starsLeft, bucket(s.ballLocal.x, 0.25f), bucket(s.ballLocal.y, 0.25f),
                    bucket(angle, 12), bucket(s.velocity.Length(), 1.0f));
}

}  // namespace

Outcome Play(const Paths& paths, int stage, const std::string& inputs, int stepFrames,
             float frameDt) {
  StageRun run(paths.content, paths.scratch, stage, frameDt);
  Outcome out;
  if (!run.ok()) return out;
  for (char c : inputs) {
    run.Step(static_cast<Hold>(c), stepFrames);
    const RunState s = run.State();
    if (s.won || s.lost) break;
  }
  out.state = run.State();
  out.framesSimulated = out.state.frames;
  return out;
}

std::optional<Replay> Search(const Paths& paths, int stage, const SearchOptions& options,
                             long& framesSimulated) {
  StageRun base(paths.content, paths.scratch, stage, options.frameDt);
  if (!base.ok()) return std::nullopt;
  const StageLayout layout = base.Layout();
  const StageMap map(layout);
  Scorer score{map, {}, map.TargetIndex("Goal")};
  for (const std::string& name : base.starNames())
    score.starTarget.push_back(map.TargetIndex(name));
  ForkedPlays plays(base, options.jobs, options.stepFrames);

  struct Candidate {
    std::string inputs;
    double score;
    RunState state;
  };
  std::vector<Candidate> beam{{"", 0, base.State()}};
  const int maxSteps =
      static_cast<int>(options.maxSeconds / (options.stepFrames * options.frameDt));
  for (int depth = 1; depth <= maxSteps && !beam.empty(); ++depth) {
    std::vector<std::string> inputs;
    for (const Candidate& parent : beam) {
      for (Hold h : kHolds) inputs.push_back(parent.inputs + static_cast<char>(h));
    }
    const std::vector<RunState> states = plays.PlayAll(inputs);
    std::vector<Candidate> next;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      framesSimulated += states[i].frames;
      const double value = score(states[i]);
      if (value == kInf) {
        Replay r;
        r.stage = stage;
        r.frameDt = options.frameDt;
        r.stepFrames = options.stepFrames;
        r.inputs = inputs[i];
        r.won = true;
        r.stars = states[i].stars;
        r.frame = states[i].frames;
        return r;
      }
      if (value > -kInf) next.push_back({inputs[i], value, states[i]});
    }
    // Best first; equal scores keep their order, so the search is reproducible.
    std::stable_sort(next.begin(), next.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    std::set<decltype(PlaceKey(RunState{}))> seen;
    beam.clear();
    for (Candidate& c : next) {
      if (static_cast<int>(beam.size()) >= options.beam) break;
      if (seen.insert(PlaceKey(c.state)).second) beam.push_back(std::move(c));
    }
    if (options.verbose && !beam.empty()) {
      const Candidate& best = beam.front();
      std::fprintf(stderr,
                   "  depth %3d  kept %2zu  best %8.2f  ball (%5.2f, %5.2f)  angle %7.1f  %s\n",
                   depth, beam.size(), best.score, best.state.ballLocal.x, best.state.ballLocal.y,
                   best.state.wallAngle, best.inputs.c_str());
    }
  }
  return std::nullopt;
}
