#pragma once
// The chapter screen: one cover per chapter in a scroll list, scrolled to the chapter of the
// highest stage won, and the player's total stars.

#include <string>

#include "engine/ui/label.h"
#include "engine/ui/scroll_rect.h"
#include "game/ui/ui_type.h"

class StageCoversPanel : public UIType {
 public:
  kx::Handle<kx::Label> StarText;
  /// Resource path of the cover template (with a StageCoverItem).
  std::string coverPrafab;
  kx::Handle<kx::ScrollRect> selectScrollView;
  kx::Handle<kx::GameObject> banner_height_top;
  kx::Handle<kx::GameObject> banner_width_top;
  kx::Handle<kx::GameObject> banner_height_bottom;
  /// "Collect more stars to unlock": shown while a chapter is locked.
  kx::Handle<kx::GameObject> unlockHint;

  void OnFirstTick() override;
  void OnTick() override;
  void OnDestroy() override;
  void OnClickReturn();

  void VisitFields(kx::FieldVisitor& v) override;
};
