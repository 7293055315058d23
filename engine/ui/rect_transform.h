#pragma once
// The rectangle of an interface object, relative to its parent's: anchors (fractions of the
// parent's rectangle), a pivot (a fraction of its own), the pivot's offset from the anchors and
// a size beyond the anchors' span. Each edge is anchor × parent size + offset, so a widget can
// stick to a corner (both anchors at that corner), stretch across its parent (anchors 0 and 1)
// or sit centred. Units are reference pixels of the canvas.
//
// The layout (engine/ui/layout.h) turns these fields into `rect()` and places the object's
// transform at its pivot once per frame. It writes the transform only when the result changes,
// so a tween may move a laid-out object in between.

#include "engine/scene/component.h"

namespace kx {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // the bottom-left corner and the size

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + w, y + h}; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  Vec2 size() const { return {w, h}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  /// The laid-out rectangle in the object's own space (the pivot at the origin).
  const Rect& rect() const { return rect_; }
  /// Anchors at 0 and 1 with no offsets: the object covers its parent.
  void StretchToParent();

  void VisitFields(FieldVisitor& v) override;

 private:
  friend class UiLayout;
  Rect rect_;
  Vec2 placed_;  // the pivot position the layout last wrote
  bool hasPlaced_ = false;
};

}  // namespace kx
