#include "game/ui/stage_covers_panel.h"

#include "game/core/user_data_manager.h"
#include "game/stage/stage_manager.h"
#include "game/ui/main_panel.h"
#include "game/ui/panel_buttons.h"
#include "game/ui/stage_cover_item.h"
#include "game/ui/stage_selection.h"

namespace {

// Reference pixels from one cover to the next in the list's layout.
constexpr float kCoverPitch = 500;

}  // namespace

void StageCoversPanel::OnFirstTick() {
  UserDataManager* data = UserDataManager::Instance();
  const StageManager* stages = StageManager::Instance();
  const UIManager* ui = UIManager::Instance();
  if (!data || !stages || !ui) return;
  const int maxLevel = stages->mainConfig.maxLevel;
  const int perUnit = std::max(1, ui->levelsPerUnit);
  if (kx::Label* label = StarText.get()) {
    label->text =
        std::to_string(data->GetMainLevelTotalStars()) + "/" + std::to_string(maxLevel * 3);
  }
  bool anyLocked = false;
  for (int i = 0; i < maxLevel / perUnit; ++i) {
    kx::GameObject* item = AddListItem(coverPrafab, selectScrollView.get());
    StageCoverItem* cover = item ? item->GetComponent<StageCoverItem>() : nullptr;
    if (!cover) {
      kx::log::Error(kx::Scene::PathOf(gameObject()) + ": the cover template " + coverPrafab +
                     " has no StageCoverItem");
      break;
    }
    // Named by chapter, so that every cover has a path of its own.
    item->SetName(item->name() + "_" + std::to_string(i + 1));
    cover->InitItem(i * perUnit + 1, perUnit * (i + 1));
    anyLocked = anyLocked || !cover->isUnlock;
  }
  if (kx::GameObject* hint = unlockHint.get()) hint->SetActive(anyLocked);
  SetBanners(banner_height_top.get(), banner_width_top.get(), banner_height_bottom.get());
  // The cover of the chapter holding the highest won stage comes into view.
  const int q = (data->mainMaxLevel - 1) / perUnit;
  ScrollContentTo(selectScrollView.get(), static_cast<float>(q) * kCoverPitch);
}

void StageCoversPanel::OnTick() {
  if (BackKeyOnTop()) OnClickReturn();
}

void StageCoversPanel::OnDestroy() {
  DestroyBanners(banner_height_top.get(), banner_width_top.get(), banner_height_bottom.get());
}

void StageCoversPanel::OnClickReturn() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  UIManager* ui = UIManager::Instance();
  ui->CloseUI<StageCoversPanel>();
  ui->OpenUI<MainPanel>();
}

void StageCoversPanel::VisitFields(kx::FieldVisitor& v) {
  v("StarText", StarText);
  v("coverPrafab", coverPrafab);
  v("selectScrollView", selectScrollView);
  v("banner_height_top", banner_height_top);
  v("banner_width_top", banner_width_top);
  v("banner_height_bottom", banner_height_bottom);
  v("unlockHint", unlockHint);
  v.Op("OnClickReturn", this, &StageCoversPanel::OnClickReturn);
}
