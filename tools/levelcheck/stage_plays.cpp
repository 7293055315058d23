#include "tools/levelcheck/stage_plays.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

#include "tools/levelcheck/memory_snapshot.h"
#include "tools/levelcheck/worker_pool.h"

namespace {

constexpr Hold kSides[] = {Hold::Left, Hold::Right, Hold::None};
constexpr int kShifts[] = {3, 6, 10};
// A shifted play may end a little later than the solution it came from: the player keeps
// holding what they held last.
constexpr float kShiftedGrace = 2.0f;

Hold Other(Hold h) { return h == Hold::Left ? Hold::Right : Hold::Left; }

const char* SideName(Hold h) {
  return h == Hold::Left ? "left" : h == Hold::Right ? "right" : "nothing";
}

struct Run {
  Hold hold;
  int frames;
};

/// The solution as runs of one hold each.
std::vector<Run> RunsOf(const std::string& solution, int stepFrames) {
  std::vector<Run> runs;
  for (char c : solution) {
    if (!runs.empty() && runs.back().hold == static_cast<Hold>(c))
      runs.back().frames += stepFrames;
    else
      runs.push_back({static_cast<Hold>(c), stepFrames});
  }
  return runs;
}

/// Plays until the stage is won or lost or `maxFrames` have run; `next` gives each hold and
/// for how long, and false when the player stops.
template <typename Next>
RunState PlayOn(StageRun& run, long maxFrames, Next next) {
  RunState s = run.State();
  Run r{};
  while (!s.won && !s.lost && s.frames < maxFrames && next(r)) {
    run.Step(r.hold, r.frames);
    s = run.State();
  }
  return s;
}

}  // namespace

std::vector<PlayJob> PlainPlays(float frameDt) {
  std::vector<PlayJob> jobs;
  for (Hold h : {Hold::None, Hold::Left, Hold::Right}) jobs.push_back({.first = h});
  for (float seconds : {0.5f, 1.0f, 2.0f}) {
    for (Hold h : {Hold::Left, Hold::Right}) {
      jobs.push_back({.first = h, .period = static_cast<int>(seconds / frameDt + 0.5f)});
    }
  }
  return jobs;
}

std::vector<PlayJob> ShiftedPlays(const std::string& solution, int stepFrames) {
  std::vector<PlayJob> jobs;
  const std::size_t runs = RunsOf(solution, stepFrames).size();
  for (std::size_t change = 1; change < runs; ++change) {
    for (int shift : kShifts) {
      for (int sign : {-1, 1}) {
        jobs.push_back({.kind = PlayJob::Kind::Shifted,
                        .change = static_cast<int>(change),
                        .shift = sign * shift});
      }
    }
  }
  return jobs;
}

std::vector<PlayJob> RandomPlays(int stage, int count) {
  std::vector<PlayJob> jobs;
  for (int i = 0; i < count; ++i) {
    jobs.push_back(
        {.kind = PlayJob::Kind::Random, .seed = static_cast<unsigned>(stage * 7919 + i)});
  }
  return jobs;
}

std::string Describe(const PlayJob& job, float frameDt) {
  char text[64];
  switch (job.kind) {
    case PlayJob::Kind::Plain:
      if (job.period == 0)
        std::snprintf(text, sizeof text, "holding %s", SideName(job.first));
      else
        std::snprintf(text, sizeof text, "%s and %s in turn every %.1f s", SideName(job.first),
                      SideName(Other(job.first)), job.period * frameDt);
      break;
    case PlayJob::Kind::Shifted:
      std::snprintf(text, sizeof text, "change %d moved by %+d frames", job.change, job.shift);
      break;
    case PlayJob::Kind::Random:
      std::snprintf(text, sizeof text, "random play %u", job.seed);
      break;
  }
  return text;
}

bool PlayAll(const Paths& paths, int stage, const std::vector<PlayJob>& jobs,
             const std::string& solution, int stepFrames, int workers, double maxSeconds,
             float frameDt, std::vector<RunState>& results, std::vector<bool>& done) {
  MemorySnapshots::PrepareAllocator();
  const auto base = std::make_unique<StageRun>(paths.content, paths.scratch, stage, frameDt);
  if (!base->ok()) return false;
  // Made before the capture, so that every restore keeps them.
  const std::vector<Run> runs = RunsOf(solution, stepFrames);
  MemorySnapshots snapshots;
  if (!snapshots.Capture(0)) return false;
  const long maxFrames = static_cast<long>(maxSeconds / frameDt);
  const int grace = static_cast<int>(kShiftedGrace / frameDt);
  // Runs in the workers: everything it uses is on this stack or was there at the capture.
  auto play = [&run = *base, &snapshots, &runs, maxFrames, frameDt, grace](const PlayJob& job) {
    if (!snapshots.Restore(-1)) return RunState{};
    switch (job.kind) {
      case PlayJob::Kind::Plain: {
        Hold hold = job.first;
        return PlayOn(run, maxFrames, [&](Run& r) {
          r = {hold, job.period > 0 ? job.period : static_cast<int>(maxFrames)};
          if (job.period > 0) hold = Other(hold);
          return true;
        });
      }
      case PlayJob::Kind::Shifted: {
        std::size_t i = 0;
        return PlayOn(run, maxFrames, [&](Run& r) {
          if (i > runs.size()) return false;
          if (i == runs.size()) {
            r = {runs.back().hold, grace};
          } else {
            r = runs[i];
            if (static_cast<int>(i) == job.change - 1) r.frames += job.shift;
            if (static_cast<int>(i) == job.change) r.frames -= job.shift;
          }
          ++i;
          return true;
        });
      }
      case PlayJob::Kind::Random: {
        std::mt19937 random(job.seed);
        std::uniform_int_distribution<int> side(0, 2);
        std::uniform_int_distribution<int> frames(static_cast<int>(0.25f / frameDt + 0.5f),
                                                  static_cast<int>(1.5f / frameDt + 0.5f));
        return PlayOn(run, maxFrames, [&](Run& r) {
          r.hold = kSides[side(random)];
          r.frames = frames(random);
          return true;
        });
      }
    }
    return RunState{};
  };
  WorkerPool<PlayJob, RunState> pool(std::max(1, workers), play);
  if (!pool.ok()) return false;
  results = pool.RunAll(jobs, done);
  return true;
}

double TolerancePercent(const Paths& paths, const Replay& solution, int workers,
                        double maxSeconds) {
  const std::vector<PlayJob> jobs = ShiftedPlays(solution.inputs, solution.stepFrames);
  if (jobs.empty()) return 100;
  std::vector<RunState> results;
  std::vector<bool> done;
  if (!PlayAll(paths, solution.stage, jobs, solution.inputs, solution.stepFrames, workers,
               maxSeconds, solution.frameDt, results, done))
    return -1;
  int kept = 0;
  for (std::size_t i = 0; i < jobs.size(); ++i)
    kept += done[i] && results[i].won && results[i].stars == 3;
  return 100.0 * kept / static_cast<double>(jobs.size());
}
