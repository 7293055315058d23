#pragma once
// The tweening service. A tween changes one property of one object over a duration along an
// ease curve, then runs its completion call. All tweens advance in the frame's tween phase
// (after the delayed sequences) on the game clock:
//
//   auto* tweens = scene().Get<kx::Tweens>();
//   tweens->MoveLocal(ball, {0, 0, 0}, 0.3f)
//       .SetEase(kx::Ease::OutQuad)
//       .OnComplete([this] { OnMoveComplete(); })
//       .KillWith(*this);
//
// Timing: a tween made during a frame first advances in the next frame's tween phase, so its
// elapsed time is the game time since it was made. It reads its start value when it starts
// (that first advance, or the first one after its delay), writes every frame, and on the
// frame its time is up writes exactly its end value, then runs its completion call once.
// Tweens die with their object: once the target (or an object given to `KillWith`) is
// destroyed the tween is dropped without writing and its completion call never runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/tween/ease.h"
#include "engine/tween/path.h"

namespace kx {

/// Names one tween; 0 names none. Ids are never reused within a scene.
using TweenId = std::uint64_t;

class Tweens;

/// Options of a tween just made; use it in the statement that made the tween and keep the id
/// to kill it later. Every setter returns the builder, and does nothing once the tween is gone.
class TweenBuilder {
 public:
  TweenBuilder(Tweens& tweens, TweenId id) : tweens_(tweens), id_(id) {}

  /// The curve (default `Ease::Linear`).
  TweenBuilder& SetEase(Ease ease);
  /// Seconds of game time to wait before starting (default 0); the start value is read then.
  TweenBuilder& SetDelay(float seconds);
  /// Runs once when the tween ends by itself (or by `Kill(id, true)`), after its end value is
  /// written; not when it is killed or its object is destroyed. Replaces an earlier call.
  TweenBuilder& OnComplete(std::function<void()> call);
  /// The tween also dies with `owner` (an object or component): for a completion call that
  /// reaches into an object other than the one moved.
  TweenBuilder& KillWith(const Living& owner);

  TweenId id() const { return id_; }
  operator TweenId() const { return id_; }

 private:
  Tweens& tweens_;
  TweenId id_;
};

class Tweens : public SceneSystem {
 public:
  Tweens();
  ~Tweens() override;

  /// Moves `target` in world space from where it is along a curve through `points` (in
  /// order), ending exactly on the last point: the uniform Catmull-Rom spline through the
  /// start and the points with mirrored end points (see CatmullRomPath). The ease maps time
  /// to the curve parameter, so with n points point k is reached when the eased fraction is
  /// k / n. An empty list leaves the object where it is for the duration.
  TweenBuilder MovePath(GameObject& target, std::vector<Vec3> points, float duration);
  /// Moves `target`'s local position to `to` along a straight line.
  TweenBuilder MoveLocal(GameObject& target, Vec3 to, float duration);
  /// Changes `target`'s local scale to `to`.
  TweenBuilder ScaleTo(GameObject& target, Vec3 to, float duration);
  /// Turns `target`'s local rotation about Z by `turns` whole turns (360 degrees each;
  /// positive is counter-clockwise) from where it is; the angle is not wrapped.
  TweenBuilder RotateBy(GameObject& target, float turns, float duration);

  /// Ends a tween at once without its completion call; with `complete` its end value is
  /// written and its completion call runs first. Unknown or finished ids are ignored.
  void Kill(TweenId id, bool complete = false);
  /// Kills every tween of `target` (without completion calls).
  void KillAll(const GameObject& target);
  /// The tween exists and will still write: not finished, not killed, its objects alive.
  bool IsActive(TweenId id) const;
  /// How many tweens are active.
  std::size_t ActiveCount() const;

  /// Start of a frame: tweens made so far take part in this frame's tween phase.
  void BeginFrame(float dt) override;
  /// The tween phase of the frame: advances every tween made before this frame.
  void AfterSequences(float dt) override;

 private:
  friend class TweenBuilder;
  struct Tween;

  Tween* Find(TweenId id) const;
  TweenBuilder Add(std::unique_ptr<Tween> tween);
  static bool Alive(const Tween& t);
  static void Begin(Tween& t);
  static void Apply(Tween& t, float eased);
  static void Finish(Tween& t);

  std::vector<std::unique_ptr<Tween>> tweens_;  // by id, so in the order they were made
  TweenId nextId_ = 1;
};

}  // namespace kx
