#include "game/ui/select_stage_panel_new.h"

#include "game/core/user_data_manager.h"
#include "game/stage/stage_manager.h"
#include "game/ui/panel_buttons.h"
#include "game/ui/select_stage_item_new.h"
#include "game/ui/stage_covers_panel.h"
#include "game/ui/stage_selection.h"

namespace {

// Reference pixels from one row of two entries to the next in the list's layout, and where
// the first row sits.
constexpr float kRowPitch = 600;
constexpr float kFirstRow = -80;

}  // namespace

void SelectStagePanel_New::OnFirstTick() {
  UserDataManager* data = UserDataManager::Instance();
  const StageManager* stages = StageManager::Instance();
  const UIManager* ui = UIManager::Instance();
  if (!data || !stages || !ui) return;
  const int s0 = ui->SelectStageIndex;
  const int perUnit = std::max(1, ui->levelsPerUnit);
  if (kx::Label* label = StarText.get()) {
    label->text = std::to_string(data->GetMainLevelTotalStars()) + "/" +
                  std::to_string(stages->mainConfig.maxLevel * 3);
  }
  if (kx::Label* label = LevelsStarText.get()) {
    label->text = std::to_string(data->GetMainLevelTotalStars(s0, s0 + perUnit - 1)) + "/" +
                  std::to_string(perUnit * 3);
  }
  if (kx::Label* label = LevelText.get()) {
    label->text = std::to_string(s0) + " - " + std::to_string(s0 + perUnit - 1);
  }
  for (int i = 0; i < perUnit; ++i) {
    kx::GameObject* item = AddListItem(stageItemPrefab, selectScrollView.get());
    SelectStageItem_New* entry = item ? item->GetComponent<SelectStageItem_New>() : nullptr;
    if (!entry) {
      kx::log::Error(kx::Scene::PathOf(gameObject()) + ": the entry template " + stageItemPrefab +
                     " has no SelectStageItem_New");
      break;
    }
    // Named by stage, so that every entry has a path of its own.
    item->SetName(item->name() + "_" + std::to_string(s0 + i));
    entry->InitItem(s0 + i);
  }
  SetBanners(banner_height_top.get(), banner_width_top.get(), banner_height_bottom.get());
  // The row of the first stage without stars comes into view.
  int k = 0;
  for (int i = 0; i < perUnit; ++i) {
    if (data->GetMainLevelStars(s0 + i) == 0) {
      k = i;
      break;
    }
  }
  ScrollContentTo(selectScrollView.get(),
                  static_cast<float>((k % perUnit) / 2) * kRowPitch + kFirstRow);
}

void SelectStagePanel_New::OnTick() {
  if (BackKeyOnTop()) OnClickReturn();
}

void SelectStagePanel_New::OnDestroy() {
  DestroyBanners(banner_height_top.get(), banner_width_top.get(), banner_height_bottom.get());
}

void SelectStagePanel_New::OnClickReturn() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  UIManager* ui = UIManager::Instance();
  ui->OpenUI<StageCoversPanel>();
  ui->CloseUI<SelectStagePanel_New>();
}

void SelectStagePanel_New::VisitFields(kx::FieldVisitor& v) {
  v("StarText", StarText);
  v("LevelsStarText", LevelsStarText);
  v("LevelText", LevelText);
  v("selectScrollView", selectScrollView);
  v("stageItemPrefab", stageItemPrefab);
  v("banner_height_top", banner_height_top);
  v("banner_width_top", banner_width_top);
  v("banner_height_bottom", banner_height_bottom);
  v.Op("OnClickReturn", this, &SelectStagePanel_New::OnClickReturn);
}
