#pragma once
// The tutorial overlay: an animated hand on a button, three times in the player's life (the
// right pad at the very first stage, the spin offer at the first victory, the left pad at the
// first play of stage 2). The next press anywhere stores the step as done and closes the
// overlay; the press is not consumed, so the first hold on a screen half also turns the level.

#include <vector>

#include "engine/scene/component.h"
#include "game/ui/ui_type.h"

class ToturialPanel : public UIType {
 public:
  /// Shows step `id` (1, 2 or 3) with the tapping hand (`isclick`) or the holding hand.
  void InitToturial(int id, bool isclick);
  /// Moves the pointer to a world position and shows the tapping or the holding hand.
  void SetPoint(kx::Vec3 pos, bool isclick);

  void OnTick() override;
  void VisitFields(kx::FieldVisitor& v) override;

  kx::Handle<kx::GameObject> finger;
  kx::Handle<kx::GameObject> clickFinger;
  kx::Handle<kx::GameObject> pressFinger;
  int id = 0;
  /// The hint text of each step, in step order; only the shown step's is visible.
  std::vector<kx::Handle<kx::GameObject>> hints;

 private:
  /// The button the pointer stands on, or none.
  static kx::GameObject* TargetOf(int step);

  // A panel opened in this frame is laid out only later in it: the pointer follows its target
  // every frame, so it lands on the button's laid-out place.
  kx::Handle<kx::GameObject> target_;
  bool isclick_ = false;
};
