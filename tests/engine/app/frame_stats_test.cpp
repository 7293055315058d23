// The frame time split: percentiles by nearest rank, and the three parts of every frame as the
// scene runs it, ready for `--stats` and the driver.

#include "engine/app/frame_stats.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

namespace kx {
namespace {

TEST(Percentile, PicksTheNearestRankAndSurvivesNoSamples) {
  const std::vector<double> v{5, 1, 4, 2, 3, 10, 9, 8, 7, 6, 11};
  EXPECT_EQ(Percentile(v, 0.0), 1);
  EXPECT_EQ(Percentile(v, 0.5), 6);
  EXPECT_EQ(Percentile(v, 0.95), 10);
  EXPECT_EQ(Percentile(v, 1.0), 11);
  EXPECT_EQ(Percentile({}, 0.5), 0);
}

/// Stands for the game's frame: it takes a while to simulate.
class Slow : public SceneSystem {
 public:
  void AfterSequences(float) override { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
};

TEST(FrameStats, SplitsEachFrameIntoSimulationDrawingAndWaiting) {
  Scene scene;
  scene.AddSystem<Slow>();
  FrameStats& stats = scene.AddSystem<FrameStats>();
  for (int i = 0; i < 3; ++i) {
    scene.RunFrame(1.0f / 60);
    stats.AddDrawing(0.001);
    std::this_thread::sleep_for(std::chrono::milliseconds(4));  // the window waits for vsync
  }
  EXPECT_EQ(stats.frames(), 2u);  // the third is still running
  stats.Finish();
  const nlohmann::json j = stats.ToJson();
  EXPECT_EQ(j["frames"], 3);
  for (const char* p : {"p50", "p95", "p99"}) {
    EXPECT_GE(j["simulation"][p].get<double>(), 2.0);
    EXPECT_DOUBLE_EQ(j["drawing"][p].get<double>(), 1.0);
    EXPECT_GE(j["waiting"][p].get<double>(), 2.9);  // 4 ms of sleep less the 1 ms reported
  }
  const std::string report = stats.Report();
  EXPECT_NE(report.find("frames: 3"), std::string::npos);
  EXPECT_NE(report.find("simulation: P50"), std::string::npos);
}

}  // namespace
}  // namespace kx
