#pragma once
// Where each frame's time goes, for `korvalix --stats` and the driver's "stats" command:
// simulation (the scene's frame from input sampling through the tweens), drawing (the CPU
// time the window reports for painting it) and waiting (the rest of the time until the next
// frame starts: vsync, or a driver that has not sent its next command). Added as the last
// scene system, so its hooks bracket the others'.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace kx {

class Automation;

/// The value below which a share `p` (0 to 1) of the samples lie (nearest rank); 0 for none.
double Percentile(std::vector<double> samples, double p);

/// Durations in milliseconds counted in fixed buckets, 1 % wide on a log scale from 1 µs to
/// 100 s, so a run of any length keeps the same few kilobytes. Percentiles come back within
/// 1 % of the sample's own value, and exactly when all samples are equal.
class DurationHistogram {
 public:
  void Add(double ms);
  std::size_t count() const { return count_; }
  /// As `Percentile` over the samples added, to the buckets' precision; 0 for none.
  double Percentile(double p) const;

 private:
  static std::size_t BucketOf(double ms);
  static constexpr double kLowestMs = 1e-3;
  static constexpr double kGrowth = 1.01;
  static constexpr std::size_t kBuckets = 1 + 1852;  // under 1 µs, then 1 µs · 1.01^k to 100 s

  std::vector<std::uint64_t> counts_ = std::vector<std::uint64_t>(kBuckets);
  std::size_t count_ = 0;
  double min_ = 0, max_ = 0;
};

class FrameStats : public SceneSystem {
 public:
  void BeginFrame(float dt) override;
  void AfterSequences(float dt) override;
  /// CPU seconds spent drawing the frame that has just run; the first call also notes when
  /// the first frame was drawn.
  void AddDrawing(double seconds);
  /// Seconds from the start of the process to the end of the first frame drawn; 0 before.
  double firstFrameDrawn() const { return firstDrawn_; }

  /// Ends the running frame now, as the next frame's start would (at exit).
  void Finish();

  /// Frames measured so far (the one still running is not counted).
  std::size_t frames() const { return simulationMs_.count(); }
  /// P50, P95 and P99 of each part in milliseconds, one line each, and when the first frame
  /// was drawn.
  std::string Report() const;
  /// The same as {"frames": N, "simulation": {"p50": ms, "p95": ms, "p99": ms}, "drawing":
  /// {…}, "waiting": {…}, "firstFrameSeconds": s (0 when nothing was drawn)}.
  nlohmann::json ToJson() const;

 private:
  void Close(double now);

  DurationHistogram simulationMs_, drawingMs_, waitingMs_;
  bool running_ = false;
  double frameStart_ = 0;  // seconds on the steady clock
  double simulated_ = 0;   // seconds of the running frame's simulation
  double drawing_ = 0;     // seconds of drawing reported for the running frame
  double firstDrawn_ = 0;
};

/// {"cmd":"stats"}: answers {"ok":true,"value":<ToJson()>} for the frames run so far.
void AddStatsCommand(Automation& automation, const FrameStats& stats);

/// CPU seconds this thread has used, for the part of a frame spent drawing.
double ThreadCpuSeconds();

}  // namespace kx
