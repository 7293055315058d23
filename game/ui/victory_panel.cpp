#include "game/ui/victory_panel.h"

#include "engine/base/log.h"
#include "game/core/localization.h"
#include "game/core/msg_manager.h"
#include "game/stage/stage_manager.h"
#include "game/ui/game_hud_panel.h"
#include "game/ui/main_panel.h"
#include "game/ui/panel_buttons.h"
#include "game/ui/result_panels.h"
#include "game/ui/skin_kinds.h"
#include "game/ui/skin_panel.h"
#include "game/ui/spin_panel.h"
#include "game/ui/stage_covers_panel.h"
#include "game/ui/store_panel.h"
#include "game/ui/toturial_panel.h"
#include "game/ui/ui_manager.h"

namespace {

void SetActive(kx::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

template <class T>
void SetActive(const kx::Handle<T>& c, bool active) {
  if (c) c->gameObject().SetActive(active);
}

}  // namespace

void VictoryPanel::OnFirstTick() {
  UserDataManager* data = UserDataManager::Instance();
  if (data && !data->isNotFirstVictory) {
    // The goal's own lock may still run: ours counts from this opening all the same.
    if (UIManager* ui = UIManager::Instance()) ui->HoldLockUI(1.5f);
    StartCoroutine(FirstVictory());
  }
  RefreshPanel();
  DrawOffer();
  ListenToBus();
  if (data) data->rewardVedioScene = 2;
  MsgManager::Send(result_panels::VideoReady() ? "RewardVedioIsReadyToShow" : "RewardVedioNotOK");
}

void VictoryPanel::DrawOffer() {
  StageManager* stages = StageManager::Instance();
  bool trial = false;
  if (stages && stages->CanTrySkin() && stages->currentStageNum >= 2) {
    kx::log::Info("can try skin");
    trial = scene().random().Range(0, 100) >= 50;
  }
  SetActive(SpinButton, !trial);
  SetActive(TrySkinButton, trial);
  if (!trial) return;
  tryId = stages->GetTryType(type);
  const std::string sprite = SkinKindOf(type).Sprite(tryId);
  const bool button = type == ETrySkinType::button;
  SetActive(tryImage, !button);
  SetActive(tryImage_button_top, button);
  SetActive(tryImage_button_botton, button);
  if (button) {
    if (tryImage_button_top) tryImage_button_top->sprite = sprite + "_top";
    if (tryImage_button_botton) tryImage_button_botton->sprite = sprite + "_botton";
  } else if (tryImage) {
    tryImage->sprite = sprite;
  }
  if (tryCost) tryCost->text = std::to_string(stages->SkinPrice(type, tryId).value_or(0));
}

void VictoryPanel::RefreshPanel() {
  StageManager* stages = StageManager::Instance();
  UserDataManager* data = UserDataManager::Instance();
  UIManager* ui = UIManager::Instance();
  if (!stages || !data || !ui) return;
  SetActive(levelListButton.get(), false);
  const int stage = stages->currentStageNum;
  stages->currentStageStar = data->GetMainLevelStars(stage);
  data->SetMainLevelData(stage, stages->currentStageStar);
  data->SaveUserData();
  const int maxLevel = stages->mainConfig.maxLevel;
  SetActive(nextButton.get(), stage < maxLevel);
  const int total = data->GetMainLevelTotalStars(1, data->mainMaxLevel);
  const int perUnit = ui->levelsPerUnit;
  const bool chapterEnd = perUnit > 0 && stage % perUnit == 0;
  const int nextChapter = StageManager::ChapterOf(stage + 1, perUnit);
  const bool nextLocked = chapterEnd && stage < maxLevel && !stages->IsChapterUnlocked(nextChapter);
  if (chapterEnd && (stage >= maxLevel || nextLocked)) {
    // The last stage of a chapter leads on only into an open chapter.
    SetActive(nextButton.get(), false);
    SetActive(levelListButton.get(), true);
  }
  ShowChapterLocked(nextLocked ? stages->ChapterUnlockStars(nextChapter) : -1);
  if (stages->currentStageFirstClear) {
    stages->currentStageFirstClear = false;
    SetActive(FirstClearAddCoinGameObject.get(), true);
    data->AddCoins(50);
  } else {
    SetActive(FirstClearAddCoinGameObject.get(), false);
  }
  StartCoroutine(DelayPlay(0.85f));
  if (StarText) StarText->text = std::to_string(total) + "/" + std::to_string(maxLevel * 3);
}

void VictoryPanel::ShowChapterLocked(int stars) {
  kx::Label* label = chapterLockedText.get();
  if (!label) return;
  label->gameObject().SetActive(stars >= 0);
  Localization* localization = Localization::Instance();
  if (stars < 0 || !localization) return;
  std::string text = localization->Get("victory_chapter_locked");
  const std::string slot = "{stars}";
  if (const std::size_t at = text.find(slot); at != std::string::npos) {
    text.replace(at, slot.size(), std::to_string(stars));
  }
  label->text = text;
}

kx::Coroutine VictoryPanel::FirstVictory() {
  co_await kx::WaitForSeconds(1.5f);
  if (UIManager* ui = UIManager::Instance()) {
    if (ToturialPanel* tutorial = ui->Open<ToturialPanel>()) tutorial->InitToturial(2, true);
  }
}

kx::Coroutine VictoryPanel::DelayPlay(float delay) {
  co_await kx::WaitForSeconds(delay);
  if (_particleSystem) _particleSystem->Play();
  StageManager* stages = StageManager::Instance();
  const int n = stages ? stages->currentStageStar : 0;
  for (int i = 0; i < static_cast<int>(starsObj.size()) && i < n; ++i) {
    SetActive(starsObj[static_cast<std::size_t>(i)].get(), true);
    co_await kx::WaitForSeconds(0.2f);
  }
}

kx::Coroutine VictoryPanel::DelayPlayFireWorks(float delay) {
  co_await kx::WaitForSeconds(delay);
  if (_particleSystem) _particleSystem->Play();
}

void VictoryPanel::OnShowFireWorks(Message&) { StartCoroutine(DelayPlayFireWorks(0.5f)); }

void VictoryPanel::StopFireworks() {
  if (_particleSystem) _particleSystem->Stop();
}

// --- The offer ----------------------------------------------------------------------------

void VictoryPanel::OnClickSpin() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  StopFireworks();
  isClickSpin = true;
  ShowOfferVideo();
}

void VictoryPanel::OnClickTrySkin() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  isClickSpin = false;
  ShowOfferVideo();
}

void VictoryPanel::ShowOfferVideo() {
  if (!result_panels::VideoReady() || isVedioAdRewared) return;
  result_panels::ShowVideo();
  videoOut_ = true;
  spinOffered_ = SpinButton && SpinButton->isActiveAndEnabled();
}

void VictoryPanel::OnVedioAdReward(Message&) {
  if (videoOut_) isVedioAdRewared = true;
}

void VictoryPanel::OnVedioAdRewardClose(Message&) {
  if (!videoOut_) return;
  videoOut_ = false;
  if (!isVedioAdRewared) return;
  Grant();
  isVedioAdRewared = false;
  isClickSpin = false;
}

void VictoryPanel::OnInsterstitialReward(Message&) {
  if (!gameObject().activeInHierarchy()) return;
  if (isClickSpin) {
    isClickSpin = false;
    if (result_panels::SpinPanelActive(scene())) return;
    Grant();
  }
  isVedioAdRewared = false;
}

void VictoryPanel::Grant() {
  if (SpinButton && SpinButton->isActiveAndEnabled()) {
    UIManager::Instance()->OpenUI<SpinPanel>();
    return;
  }
  if (!TrySkinButton || !TrySkinButton->isActiveAndEnabled()) return;
  // The trial's start and the skin in use in one write; refused (logged), the offer stays.
  UserDataManager* data = UserDataManager::Instance();
  if (!data || !data->StartTrySkin(type, tryId)) return;
  TrySkinButton->SetEnabled(false);
  if (TextLocalization* text = tryText.get()) {
    text->key = "victory_try_on";
    text->GetTextLanguage();
  }
}

// --- The ways on --------------------------------------------------------------------------

void VictoryPanel::OnClikcNextStage() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  StageManager* stages = StageManager::Instance();
  if (!stages) return;
  stages->GameExit();
  UIManager::Instance()->CloseUI<VictoryPanel>();
  stages->GameStartNextStage();
}

void VictoryPanel::OnClickRetry() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  if (StageManager* stages = StageManager::Instance()) stages->GameRetry();
  UIManager* ui = UIManager::Instance();
  if (!ui->IsOpened<GameHudPanel>()) ui->OpenUI<GameHudPanel>();
  ui->CloseUI<VictoryPanel>();
}

void VictoryPanel::OnClickSelectStage() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  if (StageManager* stages = StageManager::Instance()) stages->GameExit();
  UIManager::Instance()->CloseUI<VictoryPanel>();
  UIManager::Instance()->OpenUI<StageCoversPanel>();
}

void VictoryPanel::OnClickSkins() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  if (StageManager* stages = StageManager::Instance()) stages->GameExit();
  StopFireworks();
  UIManager::Instance()->OpenUI<SkinPanel>();
}

void VictoryPanel::OnClickStore() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  if (StageManager* stages = StageManager::Instance()) stages->GameExit();
  StopFireworks();
  UIManager::Instance()->OpenUI<StorePanel>();
}

void VictoryPanel::OnClickReturn() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  if (StageManager* stages = StageManager::Instance()) stages->GameExit();
  UIManager::Instance()->CloseUI<VictoryPanel>();
  UIManager::Instance()->OpenUI<MainPanel>();
}

void VictoryPanel::OnTick() {
  if (BackKeyOnTop()) OnClickReturn();
}

// --- Bus ----------------------------------------------------------------------------------

void VictoryPanel::ListenToBus() {
  const std::pair<const char*, void (VictoryPanel::*)(Message&)> handlers[] = {
      {"VedioADReward", &VictoryPanel::OnVedioAdReward},
      {"VedioADRewardClose", &VictoryPanel::OnVedioAdRewardClose},
      {"InterstitialReward", &VictoryPanel::OnInsterstitialReward},
      {"VictoryShowFireworks", &VictoryPanel::OnShowFireWorks},
  };
  for (const auto& [name, op] : handlers) MsgManager::Listen(this, name, op);
}

void VictoryPanel::OnDestroy() {
  UIManager* ui = UIManager::LiveInstance();
  if (!ui || !videoOut_) return;
  if (spinOffered_) {
    ui->KeepAdReward(false, isVedioAdRewared, [] { UIManager::Instance()->OpenUI<SpinPanel>(); });
  } else {
    ui->KeepAdReward(false, isVedioAdRewared, [type = type, id = tryId] {
      if (UserDataManager* data = UserDataManager::Instance()) data->StartTrySkin(type, id);
    });
  }
}

void VictoryPanel::VisitFields(kx::FieldVisitor& v) {
  v("nextButton", nextButton);
  v("levelListButton", levelListButton);
  v("FirstClearAddCoinGameObject", FirstClearAddCoinGameObject);
  v("_particleSystem", _particleSystem);
  v("StarText", StarText);
  v("starsObj", starsObj);
  v("SpinButton", SpinButton);
  v("TrySkinButton", TrySkinButton);
  v("tryImage", tryImage);
  v("tryImage_button_top", tryImage_button_top);
  v("tryImage_button_botton", tryImage_button_botton);
  // "type" names the component's class in templates and in the driver's reads.
  v("type", type);
  v("tryId", tryId);
  v("tryCost", tryCost);
  v("tryText", tryText);
  v("chapterLockedText", chapterLockedText);
  v("isVedioAdRewared", isVedioAdRewared);
  v("isClickSpin", isClickSpin);
  v.Op("RefreshPanel", this, &VictoryPanel::RefreshPanel);
  v.Op("OnClikcNextStage", this, &VictoryPanel::OnClikcNextStage);
  v.Op("OnClickRetry", this, &VictoryPanel::OnClickRetry);
  v.Op("OnClickSpin", this, &VictoryPanel::OnClickSpin);
  v.Op("OnClickTrySkin", this, &VictoryPanel::OnClickTrySkin);
  v.Op("OnClickSelectStage", this, &VictoryPanel::OnClickSelectStage);
  v.Op("OnClickSkins", this, &VictoryPanel::OnClickSkins);
  v.Op("OnClickStore", this, &VictoryPanel::OnClickStore);
  v.Op("OnClickReturn", this, &VictoryPanel::OnClickReturn);
}
