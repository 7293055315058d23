#pragma once
// The physics room of the frame: a Box2D world behind our own components. Each physics step,
// after the components' physics-step hooks, it
//   1. applies what changed since the last step (new and removed bodies and colliders,
//      settings, shapes, materials, layers), in the order they were registered;
//   2. drives kinematic moves, transform-driven bodies and teleports of dynamic bodies;
//   3. runs b2World::Step (0.02 s, 8 velocity / 3 position iterations);
//   4. writes dynamic bodies back to their transforms;
//   5. dispatches the contact and trigger callbacks collected during the step, in collider
//      pair order: contact begins and trigger enters, then trigger stays, then trigger exits.
// Step 1 lives in physics_apply.cpp, steps 2 and 4 in physics_drive.cpp, step 5 in
// physics_contacts.cpp; this room's face and its timing in physics_world.cpp.
// Frames and steps do not line up (50 steps a second, 60 or 144 frames), so drawing asks
// `DrawnPoseOf` where an object is seen: bodies between their last two steps, or ahead of the
// last one, as their interpolation mode says; the simulation never sees those poses.
// Box2D's listeners only count touching contacts per collider pair; callbacks run after the
// step, and what they change in the world is applied at the start of the next step.
// Add it with `scene.AddSystem<kx::PhysicsWorld>(scene)`; the scene's Resources, if provided
// before, give the layer settings ("Settings/Layers") and named materials.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/physics/layers.h"
#include "engine/scene/scene.h"

namespace kx {

class Collider2D;
class PhysicsMaterial2D;
class Rigidbody2D;
class Resources;

/// A world pose for drawing: position, and rotation about Z in degrees (as `Transform`'s).
struct DrawnPose {
  Vec3 position;
  float rotation = 0;
};

class PhysicsWorld : public SceneSystem {
 public:
  static constexpr const char* kLayersPath = "Settings/Layers";
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void Step(float dt) override;
  void LayerChanged(GameObject& object) override;

  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);

  const Layers& layers() const { return layers_; }
  /// Replaces the layer settings and refilters every collider.
  void SetLayers(const Layers& layers);
  /// Reads the layer settings from a resource; false (logged) when missing or malformed.
  bool LoadLayers(Resources& resources, std::string_view path = kLayersPath);
  /// Changes one pair of the collision matrix and refilters every collider.
  void SetLayerCollision(int a, int b, bool collide);

  /// The material at a resource path, loaded once and shared by everyone who names it; null
  /// (logged) when it cannot be loaded.
  std::shared_ptr<PhysicsMaterial2D> LoadMaterial(std::string_view path);

  /// Applies pending registrations and changes now; the step does it by itself.
  void Sync();
  /// The first collider (in registration order) whose shapes contain the point, on a layer in
  /// `layerMask`; triggers included.
  Collider2D* OverlapPoint(Vec2 worldPoint, std::uint32_t layerMask = 0xffffffffu);

  /// Where `t` is drawn in this frame. A body with interpolation, untouched since the last step,
  /// is drawn between its poses at the start and the end of that step (Interpolate) or ahead of
  /// the end by its velocity (Extrapolate), by the scene's step fraction; everything else is
  /// carried rigidly by its nearest drawn parent. Without interpolation it is the transform's.
  DrawnPose Drawn(const Transform& t) const;

  /// Seconds spent in the steps since timing was switched on (the physics benchmark): the
  /// whole step (two clock reads a step), or each part of it too (six). Off by default, and
  /// then the step reads no clock.
  enum class Timing { Off, Steps, Phases };
  struct PhaseTimes {
    double step = 0;
    double sync = 0, drive = 0, box2d = 0, writeBack = 0, dispatch = 0;  // with Phases
    long steps = 0;
  };
  void SetTiming(Timing timing);
  const PhaseTimes& phaseTimes() const { return phaseTimes_; }

  /// Bodies and fixtures alive in the Box2D world, for tests and diagnostics.
  int bodyCount() const;
  int fixtureCount() const;
  /// Collider pairs touching after the last step.
  int touchingPairCount() const;

  struct Impl;
  /// The Box2D side, for the physics benchmark (it includes physics_internal.h).
  Impl& internals() { return *impl_; }

 private:
  friend class Rigidbody2D;
  friend class Collider2D;

  void RunStep(float dt);
  void TimedStep(float dt);

  Scene& scene_;
  Layers layers_;
  std::map<std::string, std::shared_ptr<PhysicsMaterial2D>, std::less<>> materials_;
  std::unique_ptr<Impl> impl_;
  Timing timing_ = Timing::Off;
  PhaseTimes phaseTimes_;
};

/// `Drawn` through the object's scene's physics world; the transform's pose when it has none.
DrawnPose DrawnPoseOf(const Transform& t);

}  // namespace kx
