// Particle effects: how many particles a cycle emits and how long they live, looping, stopping,
// and reproducible directions.

#include "engine/render/particle_effect.h"

#include <gtest/gtest.h>

#include "engine/render/register_render_components.h"
#include "engine/resources/template.h"
#include "engine/scene/scene.h"

namespace kx {
namespace {

constexpr float kFrame = 1.0f / 64;  // frames that add up exactly

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterRenderComponents(); }
  ParticleEffect& Make(const char* json) {
    GameObject* o = Instantiate(scene, Template("Test/Effect", nlohmann::json::parse(json)));
    return *o->GetComponent<ParticleEffect>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
  }
  Scene scene;
};

TEST_F(ParticleTest, ACycleEmitsItsBurstThenItsRateAndEndsWhenTheLastParticleDies) {
  ParticleEffect& fx = Make(R"({ "name": "Burst", "components": [ { "type": "ParticleEffect",
      "duration": 1, "burst": 5, "rate": 10, "lifetime": 0.25 } ] })");
  EXPECT_FALSE(fx.isPlaying());
  fx.Play();
  EXPECT_EQ(fx.particleCount(), 5u);  // the burst comes at once
  Frames(16);                         // 0.25 s: the burst has died; rate ones at 0.1 and 0.2
  EXPECT_EQ(fx.particleCount(), 2u);
  Frames(48);  // 1 s: the cycle is over
  EXPECT_EQ(fx.emittedCount(), 15u);
  EXPECT_FALSE(fx.isEmitting());
  EXPECT_TRUE(fx.isPlaying());  // its last particles still fly
  Frames(16);
  EXPECT_EQ(fx.particleCount(), 0u);
  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(ParticleTest, ALoopingEffectBurstsAgainEveryCycleUntilStopped) {
  ParticleEffect& fx = Make(R"({ "name": "Fireworks", "components": [ { "type": "ParticleEffect",
      "duration": 0.5, "looping": true, "burst": 3, "rate": 4, "lifetime": 10,
      "maxParticles": 16 } ] })");
  fx.Play();
  Frames(80);  // 1.25 s: three bursts, 2 + 2 + 1 by rate
  EXPECT_EQ(fx.emittedCount(), 14u);
  Frames(64);  // the cap of 16 live particles holds
  EXPECT_EQ(fx.particleCount(), 16u);
  fx.Stop();
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_EQ(fx.particleCount(), 16u);  // they live out their lives
  fx.Stop(true);
  EXPECT_EQ(fx.particleCount(), 0u);
}

TEST_F(ParticleTest, DirectionsRepeatWithTheSeedAndLeaveTheScenesRandomDrawsAlone) {
  const char* json = R"({ "name": "Star", "components": [ { "type": "ParticleEffect",
      "burst": 8, "rate": 0, "speed": 2, "seed": 7 } ] })";
  ParticleEffect& a = Make(json);
  ParticleEffect& b = Make(json);
  a.Play();
  b.Play();
  Frames(10);
  ASSERT_EQ(a.particleCount(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    EXPECT_NEAR(a.particles()[i].velocity.Length(), 2.0f, 1e-5f);
  }
  EXPECT_NE(a.particles()[0].position, a.particles()[1].position);
  Random fresh;
  EXPECT_EQ(scene.random().Value(), fresh.Value());
}

}  // namespace
}  // namespace kx
