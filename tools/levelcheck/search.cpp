#include "tools/levelcheck/search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <set>
#include <tuple>
#include <type_traits>
#include <vector>

#include "tools/levelcheck/memory_snapshot.h"
#include "tools/levelcheck/worker_pool.h"

namespace {

constexpr Hold kHolds[] = {Hold::Left, Hold::Right, Hold::None};
constexpr double kInf = std::numeric_limits<double>::infinity();

/// A worker's task: put back the snapshot `from` (-1: the stage as loaded), play each hold
/// for one step from there, and store the three states in `to`.
struct Job {
  int from = -1;
  int to[3] = {};
};

struct JobResult {
  RunState states[3];
  bool stored = false;
};

struct Scorer {
  const StageLayout& layout;
  const StageMap& map;
  std::vector<int> starTarget;  // by star index (load order): the map's target
  int goalTarget;

  double operator()(const RunState& s) const {
    if (s.lost || !layout.Encloses(s.ballLocal) || (s.won && s.stars < 3)) return -kInf;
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
  const StageLayout layout = run.Layout();
  for (char c : inputs) {
    run.Step(static_cast<Hold>(c), stepFrames);
    const RunState s = run.State();
    if (!layout.Encloses(s.ballLocal)) out.leftFrame = true;
    if (s.won || s.lost) break;
  }
  out.state = run.State();
  out.framesSimulated = out.state.frames;
  return out;
}

std::vector<Replay> Search(const Paths& paths, int stage, const SearchOptions& options,
                           long& framesSimulated) {
  // The snapshots need the heap to stay put from the load on.
  MemorySnapshots::PrepareAllocator();
  const auto base =
      std::make_unique<StageRun>(paths.content, paths.scratch, stage, options.frameDt);
  if (!base->ok()) return {};
  const StageLayout layout = base->Layout();
  const StageMap map(layout);
  Scorer score{layout, map, {}, map.TargetIndex("Goal")};
  for (const std::string& name : base->starNames())
    score.starTarget.push_back(map.TargetIndex(name));

  // Each kept candidate holds a slot; each of them makes three more in a step.
  const int slotCount = 4 * options.beam;
  MemorySnapshots snapshots;
  if (!snapshots.Capture(slotCount)) return {};
  // Runs in the workers: everything it uses is on this stack or was there at the capture.
  auto extend = [&run = *base, &snapshots, stepFrames = options.stepFrames](const Job& job) {
    JobResult result;
    result.stored = true;
    for (int i = 0; i < 3 && result.stored; ++i) {
      result.stored = snapshots.Restore(job.from);
      run.Step(kHolds[i], stepFrames);
      result.states[i] = run.State();
      result.stored = result.stored && snapshots.Store(job.to[i]);
    }
    return result;
  };
  WorkerPool<Job, JobResult> workers(std::max(1, options.jobs), extend);
  if (!workers.ok()) return {};
  std::vector<int> freeSlots;
  for (int i = slotCount - 1; i >= 0; --i) freeSlots.push_back(i);

  struct Candidate {
    int slot;  // its snapshot; -1 for the stage as loaded
    std::string inputs;
    double score;
    RunState state;
  };
  std::vector<Candidate> beam{{-1, "", 0, base->State()}};
  const int maxSteps =
      static_cast<int>(options.maxSeconds / (options.stepFrames * options.frameDt));
  std::vector<Replay> wins;
  int lastDepth = 0;  // once a win is found, the depth where the search stops
  for (int depth = 1;
       depth <= maxSteps && !beam.empty() && static_cast<int>(wins.size()) < options.wins &&
       (!lastDepth || depth <= lastDepth);
       ++depth) {
    std::vector<Job> jobs;
    for (const Candidate& parent : beam) {
      Job job{parent.slot, {}};
      for (int& to : job.to) {
        to = freeSlots.back();
        freeSlots.pop_back();
      }
      jobs.push_back(job);
    }
    std::vector<bool> done;
    const std::vector<JobResult> results = workers.RunAll(jobs, done);
    for (const Candidate& parent : beam) {
      if (parent.slot >= 0) freeSlots.push_back(parent.slot);
    }
    std::vector<Candidate> next;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      for (int h = 0; h < 3; ++h) {
        const RunState& s = results[i].states[h];
        const int slot = jobs[i].to[h];
        if (done[i]) framesSimulated += s.frames - beam[i].state.frames;
        const double value = done[i] && results[i].stored ? score(s) : -kInf;
        if (value == kInf && static_cast<int>(wins.size()) < options.wins) {
          Replay r;
          r.stage = stage;
          r.frameDt = options.frameDt;
          r.stepFrames = options.stepFrames;
          r.beam = options.beam;
          r.inputs = beam[i].inputs + static_cast<char>(kHolds[h]);
          r.won = true;
          r.stars = s.stars;
          r.frame = s.frames;
          wins.push_back(std::move(r));
          if (!lastDepth) lastDepth = depth + options.winDepths;
        }
        if (value > -kInf && value < kInf) {
          next.push_back({slot, beam[i].inputs + static_cast<char>(kHolds[h]), value, s});
        } else {
          freeSlots.push_back(slot);
        }
      }
    }
    // Best first; equal scores keep their order, so the search is reproducible.
    std::stable_sort(next.begin(), next.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    std::set<decltype(PlaceKey(RunState{}))> seen;
    beam.clear();
    for (Candidate& c : next) {
      if (static_cast<int>(beam.size()) < options.beam && seen.insert(PlaceKey(c.state)).second)
        beam.push_back(std::move(c));
      else
        freeSlots.push_back(c.slot);
    }
    if (options.verbose && !beam.empty()) {
      const Candidate& best = beam.front();
      std::fprintf(stderr,
                   "  depth %3d  kept %2zu  best %8.2f  ball (%5.2f, %5.2f)  angle %7.1f  %s\n",
                   depth, beam.size(), best.score, best.state.ballLocal.x, best.state.ballLocal.y,
                   best.state.wallAngle, best.inputs.c_str());
    }
  }
  return wins;
}
