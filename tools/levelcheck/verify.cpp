/*
 * Judges each requested stage in two passes and returns how many failed. The first pass replays
 * the stored solution in a fresh game, then plays plain, shifted and random inputs as one batch,
 * whose results are sorted into counts and held against the limits. The second pass compares stage
 * contents pairwise, so it also covers stages whose solution could not be loaded. Both passes put
 * stage numbers into one set, so a stage that fails several checks counts once.
 */
#include "tools/levelcheck/verify.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "engine/resources/resources.h"
#include "game/stage/stage_manager.h"
#include "tools/levelcheck/likeness.h"
#include "tools/levelcheck/memory_snapshot.h"
#include "tools/levelcheck/odds.h"
#include "tools/levelcheck/stage_plays.h"

namespace {

constexpr float kViewHalfWidth = 5.4f;
constexpr double kMinTolerancePercent = 30;
constexpr double kMaxRandomPercent = 20;

bool ThreeStarWin(const RunState& s) { return s.won && s.stars == 3; }

// Filled by one batch of plays and then judged. `shifted` counts the plays that came back, not
// those asked for.
struct Gates {
  std::vector<std::string> plainWins;  // plain plays that gave three stars
  int shifted = 0;
  int shiftedWins = 0;
  Odds odds;

  // With no shifted play counted this gives 100, which avoids dividing by zero and lets the stage
  // pass this gate. Otherwise 7 wins in 20 plays give 35.
  double TolerancePercent() const { return shifted ? 100.0 * shiftedWins / shifted : 100; }
};

// All three kinds of play go into one job list, in the order plain, shifted, random. Results come
// back under the same indices, so the sizes of the first two lists are all that tells the kinds
// apart; changing the order here means changing the loops below.
bool RunGates(const Paths& paths, int stage, const Replay& replay, const VerifyOptions& options,
              Gates& gates) {
  const std::vector<PlayJob> plain = PlainPlays(options.frameDt);
  const std::vector<PlayJob> shifted = ShiftedPlays(replay.inputs, replay.stepFrames);
  std::vector<PlayJob> jobs = plain;
  jobs.insert(jobs.end(), shifted.begin(), shifted.end());
  const std::vector<PlayJob> random = RandomPlays(stage, options.randomPlays);
  jobs.insert(jobs.end(), random.begin(), random.end());
  std::vector<RunState> results;
  std::vector<bool> done;
  if (!PlayAll(paths, stage, jobs, replay.inputs, replay.stepFrames, options.jobs,
               options.maxSeconds, options.frameDt, results, done))
    return false;
  // `i` is shared by both loops and the slice after them: each part starts where the last one
  // ended.
  std::size_t i = 0;
  for (; i < plain.size(); ++i) {
    if (done[i] && ThreeStarWin(results[i]))
      gates.plainWins.push_back(Describe(jobs[i], options.frameDt));
  }
  for (; i < plain.size() + shifted.size(); ++i) {
    // A play that did not come back counts neither as tried nor as lost, so it does not lower the
    // percentage.
    gates.shifted += done[i] ? 1 : 0;
    gates.shiftedWins += done[i] && ThreeStarWin(results[i]) ? 1 : 0;
  }
  // `i` now stands at the first random play, and everything from there to the end belongs to the
  // odds.
  gates.odds.Count(std::vector<RunState>(results.begin() + static_cast<long>(i), results.end()),
                   std::vector<bool>(done.begin() + static_cast<long>(i), done.end()));
  return true;
}

/// The stored solution, replayed in a fresh game, and the view's width; false on a failure.
bool CheckSolution(const Paths& paths, int stage, const Replay& replay) {
  bool ok = true;
  // Every angle of the frame must fit the view's width (10.8 units): the pictures may reach
  // at most 5.4 units from the centre of the turn.
  const float reach = [&] {
    // This game lives only inside the lambda, so it is gone before the solution is played and
    // timed.
    StageRun run(paths.content, paths.scratch, stage, 1.0f / 60.0f);
    run.Step(Hold::None, 1);
    return run.Reach();
  }();
  if (reach > kViewHalfWidth) {
    std::printf(
        "stage %2d  does not fit the view: a picture reaches %.2f units from the centre (at "
        "most %.1f)\n",
        stage, reach, kViewHalfWidth);
    ok = false;
  }
  const auto start = std::chrono::steady_clock::now();
  // Uses the replay's own frame length, not the one in the options: the frame number compared
  // below only means something at that length. Ten seconds are 600 frames at 1/60 but 1200 at
  // 1/120.
  const Outcome o = Play(paths, stage, replay.inputs, replay.stepFrames, replay.frameDt);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The frame must match exactly; a three-star win one frame later already counts as changed.
  const bool same = o.state.won && o.state.stars == 3 && o.state.frames == replay.frame;
  std::printf("stage %2d  %-10s stars %d  play %6.2f s  frames %9ld  wall %7.2f s\n", stage,
              !same         ? "CHANGED"
              : o.leftFrame ? "OUTSIDE"
                            : "won",
              o.state.stars, o.state.playTime, o.framesSimulated, wall);
  // Only looked at for an unchanged replay, so a stage gets this message or the one below, not
  // both.
  if (same && o.leftFrame) {
    std::printf("stage %2d  the solution takes the ball out of the frame and back in\n", stage);
    ok = false;
  }
  if (!same) {
    std::printf(
        "stage %2d  expected a win with 3 stars at frame %ld; got %s with %d stars after %ld "
        "frames\n",
        stage, replay.frame, o.state.won ? "a win" : "no win", o.state.stars, o.state.frames);
    ok = false;
  }
  return ok;
}

/// The gates' figures on one line, and a line for each gate the stage fails.
bool ReportGates(int stage, const Gates& g, double wallSeconds) {
  std::printf(
      "stage %2d  timing %3.0f %% (%d of %d)  random three stars %4.1f %% (%d of %d, %d won)"
      "  plain three stars %zu  wall %6.2f s\n",
      stage, g.TolerancePercent(), g.shiftedWins, g.shifted, g.odds.ThreeStarPercent(),
      g.odds.wonWithStars[3], g.odds.plays, g.odds.won, g.plainWins.size(), wallSeconds);
  bool ok = true;
  for (const std::string& play : g.plainWins) {
    std::printf("stage %2d  FAILS: %s gives three stars\n", stage, play.c_str());
    ok = false;
  }
  // The two limits treat equality differently: 3 wins in 10 shifted plays are exactly 30 % and
  // pass, while exactly 20 % in random play fails below.
  if (g.TolerancePercent() < kMinTolerancePercent) {
    std::printf(
        "stage %2d  FAILS: the solution keeps three stars in %.0f %% of plays with a change "
        "moved by 3 to 10 frames (at least %.0f %%)\n",
        stage, g.TolerancePercent(), kMinTolerancePercent);
    ok = false;
  }
  if (g.odds.ThreeStarPercent() >= kMaxRandomPercent) {
    std::printf(
        "stage %2d  FAILS: random play gives three stars in %.1f %% of plays (under %.0f %%)\n",
        stage, g.odds.ThreeStarPercent(), kMaxRandomPercent);
    ok = false;
  }
  // Shows a finished stage's lines at once even when the output goes to a file or pipe, as the
  // next stage may play for a long time.
  std::fflush(stdout);
  return ok;
}

}  // namespace

int Verify(const Paths& paths, const std::vector<int>& stages, const std::vector<int>& all,
           const VerifyOptions& options) {
  std::set<int> failed;
  if (!MemorySnapshots::kAvailable) {
    std::printf(
        "the content gates play from memory snapshots, which a sanitizer build cannot "
        "take: only the solutions and the likeness are checked here, the gates in the plain "
        "build\n");
  }
  for (int stage : stages) {
    std::string error;
    // A missing or unreadable solution fails the stage and skips its plays, since the shifted ones
    // are built from its inputs.
    const auto replay = Replay::Load(Replay::FileFor(options.solutions, stage), error);
    if (!replay) {
      std::printf("stage %2d  %s\n", stage, error.c_str());
      failed.insert(stage);
      continue;
    }
    if (!CheckSolution(paths, stage, *replay)) failed.insert(stage);
    if (!MemorySnapshots::kAvailable) continue;
    const auto start = std::chrono::steady_clock::now();
    Gates gates;
    if (!RunGates(paths, stage, *replay, options, gates)) {
      std::printf("stage %2d  cannot be loaded for the gates\n", stage);
      failed.insert(stage);
      continue;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ReportGates(stage, gates, wall)) failed.insert(stage);
  }

  // Near-copies: every stage checked against every stage in the content.
  kx::Resources resources(paths.content);
  std::map<int, std::vector<StageItem>> items;
  for (int n : all) {
    // A stage whose file does not load gets no entry, and is then left out on both sides of the
    // comparison.
    if (auto json = resources.LoadJson(StageManager::StagePath(n, 10))) items[n] = ItemsOf(*json);
  }
  const auto akin = AkinNotes(options.scripts);
  // Looks in one direction only, from `a` to `b`. The loop below asks both ways round, so a note
  // in either docstring is enough.
  auto noted = [&](int a, int b) {
    const auto it = akin.find(a);
    return it != akin.end() && it->second.count(b);
  };
  for (int stage : stages) {
    // Must come before `items[stage]`, which would otherwise add an empty entry to the map.
    if (!items.count(stage)) continue;
    // Stays 0 when there is no other stage to compare with, and the closing line is then not
    // printed.
    int likest = 0;
    double best = -1;
    for (const auto& [other, otherItems] : items) {
      if (other == stage) continue;
      const double l = Likeness(items[stage], otherItems);
      // Taken before the filter below, so the likest stage is reported even when it is noted as
      // akin or is well under the limit. On a tie the lowest stage number stays.
      if (l > best) best = l, likest = other;
      if (l < kTooAlike || noted(stage, other) || noted(other, stage)) continue;
      std::printf(
          "stage %2d  FAILS: alike stage %d (%.2f, at most %.2f) without \"Akin to stage %d\" "
          "in either docstring\n",
          stage, other, l, kTooAlike, other);
      failed.insert(stage);
    }
    if (likest) std::printf("stage %2d  likest stage %d (%.2f)\n", stage, likest, best);
  }
  if (!failed.empty()) std::printf("%zu of %zu stages fail\n", failed.size(), stages.size());
  return static_cast<int>(failed.size());
}
