// The frame time split: percentiles by nearest rank, and the three parts of every frame as the
// scene runs it, ready for `--stats` and the driver.

#include "engine/app/frame_stats.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cmath>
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

TEST(DurationHistogram, PercentilesWithinOnePercentOfTheSamples) {
  DurationHistogram h;
  EXPECT_EQ(h.Percentile(0.5), 0);
  std::vector<double> samples;
  for (int i = 0; i < 100000; ++i) {
    // From under a microsecond to a few seconds, unevenly, as frames are.
    const double ms = 0.0005 * std::pow(1.0002, i % 60000) + (i % 7 == 0 ? 40.0 : 0.0);
    samples.push_back(ms);
    h.Add(ms);
  }
  EXPECT_EQ(h.count(), samples.size());
  for (double p : {0.0, 0.01, 0.5, 0.9, 0.95, 0.99, 1.0}) {
    const double exact = Percentile(samples, p);
    EXPECT_NEAR(h.Percentile(p), exact, 0.01 * exact + 1e-3) << "p" << p;
  }
  DurationHistogram same;
  for (int i = 0; i < 10; ++i) same.Add(16.7);
  EXPECT_DOUBLE_EQ(same.Percentile(0.99), 16.7);
}

TEST(FrameStats, KeepsTheSameMemoryHoweverManyFramesRun) {
  Scene scene;
  FrameStats& stats = scene.AddSystem<FrameStats>();
  for (int i = 0; i < 1000; ++i) scene.RunFrame(1.0f / 60);
  const std::size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 300000; ++i) scene.RunFrame(1.0f / 60);
  // Three floats a frame would be 3.6 MB here; a little slack for the allocator's own notes.
  EXPECT_LT(mallinfo2().uordblks, before + 64 * 1024);
  EXPECT_EQ(stats.frames(), 300999u);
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
