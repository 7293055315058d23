#include "game/ui/stage_cover_item.h"

#include "game/core/user_data_manager.h"
#include "game/stage/stage_manager.h"
#include "game/ui/panel_buttons.h"
#include "game/ui/select_stage_panel_new.h"
#include "game/ui/stage_covers_panel.h"
#include "game/ui/stage_selection.h"

void StageCoverItem::InitItem(int stageNum, int stageEnd) {
  const UIManager* ui = UIManager::Instance();
  const int perUnit = ui ? ui->levelsPerUnit : 10;
  selectStageNum = stageNum;
  selectChapter = StageManager::ChapterOf(stageNum, perUnit);
  // A locked cover still says which stages it holds.
  if (kx::Label* label = levels.get()) {
    label->text = std::to_string(stageNum) + "-" + std::to_string(stageEnd);
  }
  if (!CheckUnlock()) return;
  if (kx::Label* label = stars.get()) {
    label->text = std::to_string(GetStars(stageNum, stageEnd)) + "/" + std::to_string(perUnit * 3);
  }
  if (kx::GameObject* root = levelRoot.get()) BuildStillPicture(stageNum, *root);
  StartCoroutine(SetSortingOrder());
}

bool StageCoverItem::CheckUnlock() {
  const StageManager* stages = StageManager::Instance();
  isUnlock = stages && stages->IsChapterUnlocked(selectChapter);
  const int threshold = stages ? stages->ChapterUnlockStars(selectChapter) : -1;
  if (kx::Label* label = UnlockStars.get(); label && threshold >= 0) {
    label->text = std::to_string(threshold);
  }
  if (kx::GameObject* cover = unlockCover.get()) cover->SetActive(!isUnlock);
  return isUnlock;
}

int StageCoverItem::GetStars(int start, int end) {
  UserDataManager* data = UserDataManager::Instance();
  return data ? data->GetMainLevelTotalStars(start, end) : 0;
}

void StageCoverItem::OnClickStageItem() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  UIManager* ui = UIManager::Instance();
  ui->SelectStageIndex = selectStageNum;
  ui->CloseUI<StageCoversPanel>();
  ui->OpenUI<SelectStagePanel_New>();
}

kx::Coroutine StageCoverItem::SetSortingOrder() {
  co_await kx::WaitForSeconds(0.1f);
  SetStillPictureSortingOrder(gameObject());
}

void StageCoverItem::VisitFields(kx::FieldVisitor& v) {
  v("levels", levels);
  v("stars", stars);
  v("UnlockStars", UnlockStars);
  v("unlockCover", unlockCover);
  v("levelRoot", levelRoot);
  v("selectStageNum", selectStageNum);
  v("selectChapter", selectChapter);
  v("isUnlock", isUnlock);
  v.Op("InitItem", this, &StageCoverItem::InitItem);
  v.Op("CheckUnlock", this, &StageCoverItem::CheckUnlock);
  v.Op("GetStars", this, &StageCoverItem::GetStars);
  v.Op("OnClickStageItem", this, &StageCoverItem::OnClickStageItem);
}
