#include "tools/levelcheck/odds.h"

#include <algorithm>

#include "tools/levelcheck/stage_plays.h"

void Odds::Count(const std::vector<RunState>& results, const std::vector<bool>& done) {
  *this = Odds{};
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (!done[i]) continue;
    ++plays;
    framesSimulated += results[i].frames;
    if (results[i].won) {
      ++won;
      ++wonWithStars[std::clamp(results[i].stars, 0, 3)];
    }
  }
}

bool PlayAtRandom(const Paths& paths, int stage, int plays, int jobs, double maxSeconds,
                  float frameDt, Odds& odds) {
  std::vector<RunState> results;
  std::vector<bool> done;
  if (!PlayAll(paths, stage, RandomPlays(stage, plays), "", 15, jobs, maxSeconds, frameDt, results,
               done))
    return false;
  odds.Count(results, done);
  return true;
}
