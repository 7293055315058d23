#pragma once
// A fan: blows the ball and free bodies along its up axis inside its trigger area, strongest at
// its pivot and fading to nothing ten units away.

#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/stage/elements/stage_element.h"

class Element_Fan : public StageElement {
 public:
  void OnActivate() override;
  void OnTriggerStay(kx::Collider2D& other) override;
  void VisitFields(kx::FieldVisitor& v) override;

  /// The push at distance d from the pivot: up × (10 − min(10, d)) × windPower.
  kx::Vec2 WindAt(kx::Vec2 worldPoint) const;

  float windPower = 1.5f;
  kx::Handle<kx::SpriteRenderer> fan;
};
