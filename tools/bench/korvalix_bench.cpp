// korvalix-bench: measurements that need the engine's insides.
//
//   korvalix-bench physics [STAGES] [--steps N] [--rounds N]
//
// For each stage (a number, a range "1-10" or a list "1,4,10"; every stage by default): loads
// it through the game, holds the left half so the wall turns, lets it settle, then copies its
// live Box2D world into a raw one (same bodies, shapes, materials, layer filter, joints and
// iterations) and steps both in turn in one process, the raw one with the velocities the game
// gave its kinematic bodies. "ours" is a whole game frame of one physics step (game hooks,
// our physics step, frame ticks, sequences, tweens), so its ratio to the raw step is what the
// engine and the game cost beyond Box2D. The share of each phase comes from a second pass
// with the physics world's phase timing on. No verdicts: the figures are for the reader.

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/frame_stats.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "game/core/game_session.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

/// Our layer matrix, read from each fixture's layer (kept in its user data).
class RawLayerFilter final : public b2ContactFilter {
 public:
  explicit RawLayerFilter(const kx::Layers& layers) : layers_(layers) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return layers_.Collides(static_cast<int>(a->GetUserData().pointer),
                            static_cast<int>(b->GetUserData().pointer));
  }

 private:
  kx::Layers layers_;
};

/// A raw copy of a live world; kinematic bodies are driven with the game's velocities.
class RawWorld {
 public:
  explicit RawWorld(kx::PhysicsWorld& ours)
      : ours_(ours.internals().world), world_(ours_.GetGravity()), filter_(ours.layers()) {
    world_.SetContactFilter(&filter_);
    std::vector<std::pair<const b2Body*, b2Body*>> map;
    for (b2Body* b = ours_.GetBodyList(); b; b = b->GetNext()) {
      b2BodyDef def;
      def.type = b->GetType();
      def.position = b->GetPosition();
      def.angle = b->GetAngle();
      def.linearVelocity = b->GetLinearVelocity();
      def.angularVelocity = b->GetAngularVelocity();
      def.linearDamping = b->GetLinearDamping();
      def.angularDamping = b->GetAngularDamping();
      def.allowSleep = b->IsSleepingAllowed();
      def.awake = b->IsAwake();
      def.fixedRotation = b->IsFixedRotation();
      def.bullet = b->IsBullet();
      def.enabled = b->IsEnabled();
      def.gravityScale = b->GetGravityScale();
      b2Body* copy = world_.CreateBody(&def);
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        b2FixtureDef fd;
        fd.shape = f->GetShape();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.restitutionThreshold = f->GetRestitutionThreshold();
        fd.density = f->GetDensity();
        fd.isSensor = f->IsSensor();
        fd.filter = f->GetFilterData();
        const auto* rec =
            reinterpret_cast<const kx::detail::ColliderRecord*>(f->GetUserData().pointer);
        fd.userData.pointer =
            rec && rec->owner ? static_cast<uintptr_t>(rec->owner->gameObject().layer()) : 0;
        copy->CreateFixture(&fd);
      }
      b2MassData md;
      b->GetMassData(&md);
      if (def.type == b2_dynamicBody) copy->SetMassData(&md);
      map.emplace_back(b, copy);
      if (def.type == b2_kinematicBody) kinematic_.emplace_back(b, copy);
    }
    auto find = [&map](const b2Body* b) {
      for (auto& [from, to] : map) {
        if (from == b) return to;
      }
      return static_cast<b2Body*>(nullptr);
    };
    for (b2Joint* j = ours_.GetJointList(); j; j = j->GetNext()) {
      b2Body* a = find(j->GetBodyA());
      b2Body* b = find(j->GetBodyB());
      if (j->GetType() == e_revoluteJoint) {
        b2RevoluteJointDef def;
        def.Initialize(a, b, j->GetAnchorB());
        world_.CreateJoint(&def);
      } else if (j->GetType() == e_wheelJoint) {
        const auto* w = static_cast<const b2WheelJoint*>(j);
        b2WheelJointDef def;
        def.Initialize(a, b, j->GetAnchorB(), j->GetBodyA()->GetWorldVector(w->GetLocalAxisA()));
        world_.CreateJoint(&def);
      }
    }
  }

  /// One step, driven as the game drove its own last step.
  void Step() {
    for (auto& [from, to] : kinematic_) {
      to->SetLinearVelocity(from->GetLinearVelocity());
      to->SetAngularVelocity(from->GetAngularVelocity());
    }
    world_.Step(kx::Time::kFixedStep, kx::PhysicsWorld::kVelocityIterations,
                kx::PhysicsWorld::kPositionIterations);
  }
  int bodies() const { return world_.GetBodyCount(); }

 private:
  b2World& ours_;
  b2World world_;
  RawLayerFilter filter_;
  std::vector<std::pair<const b2Body*, b2Body*>> kinematic_;
};

struct Spread {
  double p10, p50, p90;
};
Spread SpreadOf(const std::vector<double>& v) {
  return {kx::Percentile(v, 0.1), kx::Percentile(v, 0.5), kx::Percentile(v, 0.9)};
}

bool ParseStages(std::string_view text, std::vector<int>& out) {
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string part(text.substr(0, comma));
    const std::size_t dash = part.find('-');
    const int lo = std::atoi(part.substr(0, dash).c_str());
    const int hi = dash == std::string::npos ? lo : std::atoi(part.substr(dash + 1).c_str());
    if (lo < 1 || hi < lo) return false;
    for (int n = lo; n <= hi; ++n) out.push_back(n);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
  }
  return true;
}

void BenchStage(int stage, int steps, int rounds) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("kx_bench_" + std::to_string(stage));
  BootOptions options;
  options.contentDir = KX_DEFAULT_CONTENT_DIR;
  options.dataDir = data;
  GameSession session(options);
  session.store().DeleteAll();
  if (!session.Boot()) {
    std::printf("stage %d: the game did not boot\n", stage);
    return;
  }
  session.StartStageDirectly(stage);
  session.input().SetPointer(kx::Input::PointerState::Down, kx::Vec2{200, 960});
  for (int i = 0; i < 150; ++i) session.RunFrame(kx::Time::kFixedStep);  // the wall at speed

  auto* physics = session.scene().Get<kx::PhysicsWorld>();
  RawWorld raw(*physics);
  // Interleaved, a step of each in turn, so that the machine's drift hits both alike.
  std::vector<double> ours, theirs, ratios;
  for (int r = 0; r < rounds; ++r) {
    double sumOurs = 0, sumRaw = 0;
    for (int i = 0; i < steps; ++i) {
      const auto t0 = Clock::now();
      session.RunFrame(kx::Time::kFixedStep);
      const auto t1 = Clock::now();
      raw.Step();
      const auto t2 = Clock::now();
      sumOurs += Micros(t0, t1);
      sumRaw += Micros(t1, t2);
    }
    ours.push_back(sumOurs / steps);
    theirs.push_back(sumRaw / steps);
    ratios.push_back(sumOurs / sumRaw);
  }
  // The phases, in a pass of their own: timing them costs a little.
  physics->SetPhaseTiming(true);
  const auto p0 = Clock::now();
  for (int i = 0; i < steps; ++i) session.RunFrame(kx::Time::kFixedStep);
  const double frameSeconds = std::chrono::duration<double>(Clock::now() - p0).count();
  const kx::PhysicsWorld::PhaseTimes phases = physics->phaseTimes();
  physics->SetPhaseTiming(false);

  const Spread o = SpreadOf(ours), b = SpreadOf(theirs), q = SpreadOf(ratios);
  std::printf("stage %2d  %d bodies, %d fixtures; %d rounds of %d steps\n", stage,
              physics->bodyCount(), physics->fixtureCount(), rounds, steps);
  std::printf("  ours  %7.2f us per step  (p10 %.2f, p90 %.2f)  = %.0fx real time\n", o.p50, o.p10,
              o.p90, 1e6 * kx::Time::kFixedStep / o.p50);
  std::printf("  raw   %7.2f us per step  (p10 %.2f, p90 %.2f)  = %.0fx real time\n", b.p50, b.p10,
              b.p90, 1e6 * kx::Time::kFixedStep / b.p50);
  std::printf("  ratio %7.3f              (p10 %.3f, p90 %.3f)\n", q.p50, q.p10, q.p90);
  const double physicsSeconds =
      phases.sync + phases.drive + phases.box2d + phases.writeBack + phases.dispatch;
  auto share = [&](const char* name, double seconds) {
    std::printf("    %-30s %5.1f%%  %6.2f us\n", name, 100 * seconds / frameSeconds,
                1e6 * seconds / steps);
  };
  share("sync (changes, colliders)", phases.sync);
  share("drive (kinematic, teleports)", phases.drive);
  share("Box2D step", phases.box2d);
  share("write-back", phases.writeBack);
  share("contact dispatch", phases.dispatch);
  share("game hooks, ticks, tweens", frameSeconds - physicsSeconds);
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

int Physics(int argc, char** argv) {
  std::vector<int> stages;
  int steps = 500, rounds = 9;
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--steps" && i + 1 < argc) {
      steps = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (!ParseStages(a, stages)) {
      std::fprintf(stderr, "korvalix-bench: bad stages '%s'\n", argv[i]);
      return 2;
    }
  }
  if (stages.empty()) {
    for (int n = 1; n <= 10; ++n) stages.push_back(n);
  }
  for (int stage : stages) BenchStage(stage, steps, rounds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  kx::log::SetEcho(false);
  if (argc >= 2 && std::string_view(argv[1]) == "physics") return Physics(argc, argv);
  std::fprintf(stderr,
               "usage: korvalix-bench physics [STAGES] [--steps N] [--rounds N]\n"
               "  STAGES: 4, 1-10 or 1,4,10 (default: every stage)\n");
  return 2;
}
