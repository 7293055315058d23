#pragma once
// The rails of a lift: every 0.2 s of play they are resized to reach the car's height.

#include "engine/physics/collider2d.h"
#include "game/stage/elements/stage_element.h"

class Element_Lift : public StageElement {
 public:
  void OnTick() override;
  void VisitFields(kx::FieldVisitor& v) override;

  kx::Handle<kx::GameObject> targetGO;
  kx::Handle<kx::BoxCollider2D> leftCollider;
  kx::Handle<kx::BoxCollider2D> rightCollider;
  float _intervalTime = 0.2f;
  float _curIntervalTime = 0;
};
