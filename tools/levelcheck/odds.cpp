#include "tools/levelcheck/odds.h"

#include <algorithm>
#include <memory>
#include <random>

#include "tools/levelcheck/memory_snapshot.h"
#include "tools/levelcheck/worker_pool.h"

namespace {

struct RandomPlay {
  std::uint32_t seed = 0;
};

constexpr Hold kSides[] = {Hold::Left, Hold::Right, Hold::None};

}  // namespace

bool PlayAtRandom(const Paths& paths, int stage, int plays, int jobs, double maxSeconds,
                  float frameDt, Odds& odds) {
  MemorySnapshots::PrepareAllocator();
  const auto base = std::make_unique<StageRun>(paths.content, paths.scratch, stage, frameDt);
  if (!base->ok()) return false;
  MemorySnapshots snapshots;
  if (!snapshots.Capture(0)) return false;
  const long maxFrames = static_cast<long>(maxSeconds / frameDt);
  // Runs in the workers: everything it uses is on this stack or was there at the capture.
  auto play = [&run = *base, &snapshots, maxFrames, frameDt](const RandomPlay& p) {
    if (!snapshots.Restore(-1)) return RunState{};
    std::mt19937 random(p.seed);
    std::uniform_int_distribution<int> side(0, 2);
    std::uniform_int_distribution<int> frames(static_cast<int>(0.25f / frameDt + 0.5f),
                                              static_cast<int>(1.5f / frameDt + 0.5f));
    RunState s = run.State();
    while (!s.won && !s.lost && s.frames < maxFrames) {
      const Hold hold = kSides[side(random)];
      run.Step(hold, frames(random));
      s = run.State();
    }
    return s;
  };
  WorkerPool<RandomPlay, RunState> workers(std::max(1, jobs), play);
  if (!workers.ok()) return false;
  std::vector<RandomPlay> all;
  for (int i = 0; i < plays; ++i) all.push_back({static_cast<std::uint32_t>(stage * 7919 + i)});
  std::vector<bool> done;
  const std::vector<RunState> results = workers.RunAll(all, done);
  odds = Odds{};
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (!done[i]) continue;
    ++odds.plays;
    odds.framesSimulated += results[i].frames;
    if (results[i].won) {
      ++odds.won;
      ++odds.wonWithStars[std::clamp(results[i].stars, 0, 3)];
    }
  }
  return true;
}
