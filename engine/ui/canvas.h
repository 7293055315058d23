#pragma once
// A UI canvas: its descendants are laid out in reference pixels (1080 × 1920, origin at the
// canvas centre, y up) and drawn over the stage, canvases by sorting order. A canvas with a
// negative sorting order is a background and is drawn before the stage.

#include "engine/scene/component.h"

namespace kx {

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  int sortingOrder = 0;

  void VisitFields(FieldVisitor& v) override { v("sortingOrder", sortingOrder); }
};

/// A picture on a canvas, `size` reference pixels across (0 × 0: the sprite's own pixels).
class Image : public Component {
 public:
  std::string sprite;  // resource path
  Color color;
  Vec2 size;

  void VisitFields(FieldVisitor& v) override {
    v("sprite", sprite);
    v("color", color);
    v("size", size);
  }
};

void RegisterCanvasComponents();

}  // namespace kx
