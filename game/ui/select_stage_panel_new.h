#pragma once
// The stage list of one chapter: its stages in a scroll list, two to a row, scrolled to the
// first stage without stars; the chapter's stars and the player's total.

#include <string>

#include "engine/ui/label.h"
#include "engine/ui/scroll_rect.h"
#include "game/ui/ui_type.h"

class SelectStagePanel_New : public UIType {
 public:
  kx::Handle<kx::Label> StarText;
  kx::Handle<kx::Label> LevelsStarText;
  kx::Handle<kx::Label> LevelText;
  kx::Handle<kx::ScrollRect> selectScrollView;
  /// Resource path of the entry template (with a SelectStageItem_New).
  std::string stageItemPrefab;
  kx::Handle<kx::GameObject> banner_height_top;
  kx::Handle<kx::GameObject> banner_width_top;
  kx::Handle<kx::GameObject> banner_height_bottom;

  void OnFirstTick() override;
  void OnTick() override;
  void OnDestroy() override;
  void OnClickReturn();

  void VisitFields(kx::FieldVisitor& v) override;
};
