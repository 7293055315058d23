#pragma once
// Where each frame's time goes, for `korvalix --stats` and the driver's "stats" command:
// simulation (the scene's frame from input sampling through the tweens), drawing (the CPU
// time the window reports for painting it) and waiting (the rest of the time until the next
// frame starts: vsync, or a driver that has not sent its next command). Added as the last
// scene system, so its hooks bracket the others'.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace kx {

class Automation;

/// The value below which a share `p` (0 to 1) of the samples lie (nearest rank); 0 for none.
double Percentile(std::vector<double> samples, double p);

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
  std::size_t frames() const { return simulationMs_.size(); }
  /// P50, P95 and P99 of each part in milliseconds, one line each, and when the first frame
  /// was drawn.
  std::string Report() const;
  /// The same as {"frames": N, "simulation": {"p50": ms, "p95": ms, "p99": ms}, "drawing":
  /// {…}, "waiting": {…}, "firstFrameSeconds": s (0 when nothing was drawn)}.
  nlohmann::json ToJson() const;

 private:
  void Close(double now);

  // Milliseconds per frame; floats keep an hour at 144 Hz within a few megabytes.
  std::vector<float> simulationMs_, drawingMs_, waitingMs_;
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
