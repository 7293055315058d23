#pragma once
// A scroll view: `content` (a child of `viewport`, usually with a layout group) moves under a
// dragging pointer, keeps going with inertia when let go, and springs back when pulled past
// its edges. The viewport clips what the content draws (give it a RectMask).

#include "engine/ui/rect_transform.h"

namespace kx {

class ScrollRect : public Component {
 public:
  Handle<RectTransform> content;
  /// The content's parent when left empty.
  Handle<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  /// Pulling past an edge stretches and springs back; otherwise it stops at the edge.
  bool elastic = true;
  /// Seconds the spring takes to settle, about.
  float elasticity = 0.1f;
  bool inertia = true;
  /// The part of the speed left after one second of coasting.
  float decelerationRate = 0.135f;
  /// Reference pixels per notch of the mouse wheel.
  float scrollSensitivity = 90;

  /// Reference pixels per second.
  Vec2 velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }
  /// 0 at the bottom of the content, 1 at the top (1 when the content fits).
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  /// Stops coasting at once.
  void StopMovement() { velocity_ = {}; }

  // The event system drives these with world points of the pointer.
  void BeginDrag(Vec2 world);
  void Drag(Vec2 world);
  void EndDrag();
  void Scroll(float notches);

  int ExecutionOrder() const override { return -9000; }  // right after the event system
  void OnTick() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  RectTransform* Viewport() const;
  Vec2 ToViewport(Vec2 world) const;
  /// How far the content must move to sit inside its edges (0 when it does).
  Vec2 Overshoot(Vec2 position) const;
  Vec2 Free(Vec2 delta) const { return {horizontal ? delta.x : 0, vertical ? delta.y : 0}; }
  void SetPosition(Vec2 position);
  /// The content positions that show its top and its bottom.
  Vec2 VerticalEnds() const;

  bool dragging_ = false;
  Vec2 dragStart_;     // pointer, in the viewport
  Vec2 contentStart_;  // content position at the start
  Vec2 lastPosition_;  // content position in the previous tick
  Vec2 velocity_;
};

}  // namespace kx
