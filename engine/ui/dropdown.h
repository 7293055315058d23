#pragma once
// A drop-down: shows the chosen option in `captionText`; a click opens the list over
// everything (a canvas of its own, above every other), built from `listTemplate`, an inactive
// child holding one row (a Button with a Label, and optionally a child "Check" shown on the
// chosen row). A press outside the list closes it.

#include <string>
#include <vector>

#include "engine/ui/selectable.h"

namespace kx {

class Label;

class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  int value = 0;
  Handle<Label> captionText;
  Handle<GameObject> listTemplate;
  Signal<int> onValueChanged;
  std::vector<UICall> onValueChangedCalls;

  /// Chooses option `index` (kept within the options); the value-changed event runs when it
  /// changes, also when code sets it (unless `notify` is false).
  void SetValue(int index, bool notify = true);
  void Show();
  void Hide();
  bool isExpanded() const { return static_cast<bool>(layer_); }
  /// The open list, or none.
  GameObject* list() const { return list_.get(); }

  void OnPointerClick() override { Show(); }
  void OnCreate() override { ReportUnresolvedCalls(onValueChangedCalls, gameObject()); }
  void OnActivate() override;
  void OnDeactivate() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void ShowCaption();

  Handle<GameObject> layer_;  // the canvas over everything while open
  Handle<GameObject> list_;
};

}  // namespace kx
