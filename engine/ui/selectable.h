#pragma once
// Widgets the pointer presses: buttons and toggles (the drop-down is in dropdown.h). The event
// system presses the nearest selectable up from the object hit, and clicks it when the pointer
// comes up over the same one without having dragged a scroll view.

#include <vector>

#include "engine/scene/signal.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_event.h"

namespace kx {

class Selectable : public Component {
 public:
  bool interactable = true;
  /// Tinted by the state; the Image on this object when left empty.
  Handle<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.62f, 0.62f, 0.62f, 0.75f};

  /// Interactable, enabled and active in the hierarchy.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  Color CurrentTint() const;

  /// The pointer went down and came up over this widget.
  virtual void OnPointerClick() {}

  void OnActivate() override;
  void OnDeactivate() override { pressed_ = false; }

 protected:
  void VisitSelectable(FieldVisitor& v);

 private:
  friend class EventSystem;
  bool pressed_ = false;
};

class Button : public Selectable {
 public:
  Signal<> onClick;
  std::vector<UICall> onClickCalls;

  /// What a click does: the subscribers, then the template's handlers; nothing when not
  /// interactable.
  void Click();
  void OnPointerClick() override { Click(); }
  void OnCreate() override { ReportUnresolvedCalls(onClickCalls, gameObject()); }
  void VisitFields(FieldVisitor& v) override;
};

class Toggle;

/// Toggles that share a group: exactly one is on (unless `allowSwitchOff`).
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  /// The live toggles of the group, in the order they joined.
  std::vector<Toggle*> Toggles() const;
  void VisitFields(FieldVisitor& v) override { v("allowSwitchOff", allowSwitchOff); }

 private:
  friend class Toggle;
  std::vector<Handle<Toggle>> members_;
};

class Toggle : public Selectable {
 public:
  bool isOn = false;
  Handle<ToggleGroup> group;
  /// Shown while on (a check mark, a lit tab); `offGraphic` while off.
  Handle<GameObject> graphic;
  Handle<GameObject> offGraphic;
  Signal<bool> onValueChanged;
  std::vector<UICall> onValueChangedCalls;

  /// Sets the value; the value-changed event runs when it changes, also when code sets it
  /// (unless `notify` is false). Turning on a grouped toggle turns the others off.
  void SetIsOn(bool value, bool notify = true);
  void OnPointerClick() override;
  void OnCreate() override { ReportUnresolvedCalls(onValueChangedCalls, gameObject()); }
  void OnActivate() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void ShowState();
};

}  // namespace kx
