#include "engine/ui/selectable.h"

#include <nlohmann/json.hpp>

namespace kx {

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

Color Selectable::CurrentTint() const {
  if (!interactable) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

void Selectable::OnActivate() {
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Image>();
  if (Graphic* g = targetGraphic.get()) g->tintBy_ = this;
}

void Selectable::VisitSelectable(FieldVisitor& v) {
  v("interactable", interactable);
  v("targetGraphic", targetGraphic);
  v("normalColor", normalColor);
  v("pressedColor", pressedColor);
  v("disabledColor", disabledColor);
}

void Button::Click() {
  if (!IsInteractable()) return;
  onClick.Raise();
  InvokeCalls(onClickCalls, gameObject(), std::nullopt);
}

void Button::VisitFields(FieldVisitor& v) {
  VisitSelectable(v);
  v("onClick", onClickCalls);
  v.Op("Click", this, &Button::Click);
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (const auto& t : members_) {
    if (t && t->group.get() == this) out.push_back(t.get());
  }
  return out;
}

void Toggle::OnActivate() {
  Selectable::OnActivate();
  if (ToggleGroup* g = group.get()) {
    std::erase_if(g->members_, [this](const Handle<Toggle>& t) { return !t || t.get() == this; });
    g->members_.push_back(this);
  }
  ShowState();
}

void Toggle::SetIsOn(bool value, bool notify) {
  if (value == isOn) return;
  isOn = value;
  ShowState();
  if (value && group) {
    for (Toggle* other : group->Toggles()) {
      if (other != this && other->isOn) other->SetIsOn(false, notify);
    }
  }
  if (!notify) return;
  onValueChanged.Raise(value);
  InvokeCalls(onValueChangedCalls, gameObject(), nlohmann::json(value));
}

void Toggle::OnPointerClick() {
  if (!IsInteractable()) return;
  // In a group one stays on: pressing the lit one changes nothing.
  if (isOn && group && !group->allowSwitchOff) return;
  SetIsOn(!isOn);
}

void Toggle::ShowState() {
  if (GameObject* on = graphic.get()) on->SetActive(isOn);
  if (GameObject* off = offGraphic.get()) off->SetActive(!isOn);
}

void Toggle::VisitFields(FieldVisitor& v) {
  VisitSelectable(v);
  v("isOn", isOn);
  v("group", group);
  v("graphic", graphic);
  v("offGraphic", offGraphic);
  v("onValueChanged", onValueChangedCalls);
  v.Op("SetIsOn", this, &Toggle::SetIsOn);
}

}  // namespace kx
