#include "game/ui/select_stage_item_new.h"

#include "game/core/user_data_manager.h"
#include "game/stage/stage_manager.h"
#include "game/ui/main_panel.h"
#include "game/ui/panel_buttons.h"
#include "game/ui/select_stage_panel_new.h"
#include "game/ui/stage_covers_panel.h"
#include "game/ui/stage_selection.h"

void SelectStageItem_New::InitItem(int number) {
  const UIManager* ui = UIManager::Instance();
  stageNum = number;
  selectChapter = StageManager::ChapterOf(stageNum, ui ? ui->levelsPerUnit : 10);
  if (!GetUnlockStatus()) return;
  if (kx::GameObject* mask = unlockMask.get()) mask->SetActive(false);
  if (kx::Label* label = stageName.get()) label->text = std::to_string(stageNum);
  const int won = GetStarsPerLevel();
  for (int i = 0; i < static_cast<int>(starsObj.size()) && i < won; ++i) {
    if (kx::GameObject* star = starsObj[static_cast<std::size_t>(i)].get()) star->SetActive(true);
  }
  if (kx::GameObject* root = levelRoot.get()) BuildStillPicture(stageNum, *root);
  StartCoroutine(SetSortingOrder());
}

bool SelectStageItem_New::GetUnlockStatus() {
  UserDataManager* data = UserDataManager::Instance();
  isUnlock = data && stageNum <= data->GetChapterMaxLevel(selectChapter) + 1;
  return isUnlock;
}

int SelectStageItem_New::GetStarsPerLevel() {
  UserDataManager* data = UserDataManager::Instance();
  return data ? data->GetMainLevelStars(stageNum) : 0;
}

void SelectStageItem_New::OnClickStageItem() {
  if (ButtonLocked(1.0f)) return;
  PlayButtonClick();
  UIManager* ui = UIManager::Instance();
  ui->CloseUI<SelectStagePanel_New>();
  ui->CloseUI<StageCoversPanel>();
  ui->CloseUI<MainPanel>();
  if (StageManager* stages = StageManager::Instance()) stages->GameStart(stageNum);
}

kx::Coroutine SelectStageItem_New::SetSortingOrder() {
  co_await kx::WaitForSeconds(0.1f);
  SetStillPictureSortingOrder(gameObject());
}

void SelectStageItem_New::VisitFields(kx::FieldVisitor& v) {
  v("stageName", stageName);
  v("finishGameObject", finishGameObject);
  v("unlockMask", unlockMask);
  v("starsObj", starsObj);
  v("levelRoot", levelRoot);
  v("stageNum", stageNum);
  v("isUnlock", isUnlock);
  v("selectChapter", selectChapter);
  v.Op("InitItem", this, &SelectStageItem_New::InitItem);
  v.Op("GetUnlockStatus", this, &SelectStageItem_New::GetUnlockStatus);
  v.Op("GetStarsPerLevel", this, &SelectStageItem_New::GetStarsPerLevel);
  v.Op("OnClickStageItem", this, &SelectStageItem_New::OnClickStageItem);
}
