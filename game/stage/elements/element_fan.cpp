#include "game/stage/elements/element_fan.h"

#include <algorithm>

#include "game/core/user_data_manager.h"
#include "game/stage/elements/element_contacts.h"

void Element_Fan::OnActivate() {
  kx::Transform* blades = transform().Find("fans");
  fan = blades ? blades->gameObject().GetComponent<kx::SpriteRenderer>() : nullptr;
  if (!fan) return;
  const UserDataManager* data = UserDataManager::Instance();
  fan->SetSprite("SkinSprite/DefaultSkin/Fan/" + std::to_string(data ? data->themeId : 0));
}

kx::Vec2 Element_Fan::WindAt(kx::Vec2 worldPoint) const {
  const float d = std::min(10.0f, kx::Distance(transform().position().xy(), worldPoint));
  return transform().up() * ((10 - d) * windPower);
}

void Element_Fan::OnTriggerStay(kx::Collider2D& other) {
  // In every stage status: a paused ball is frozen and ignores it, free bodies keep drifting.
  if (!IsPushedLayer(other.gameObject().layer())) return;
  kx::Rigidbody2D* rb = other.attachedRigidbody();
  if (!rb) return;
  rb->AddForce(WindAt(other.gameObject().transform().position().xy()));
}

void Element_Fan::VisitFields(kx::FieldVisitor& v) {
  StageElement::VisitFields(v);
  v("windPower", windPower);
  v("fan", fan);
}
