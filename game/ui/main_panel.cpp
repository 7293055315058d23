#include "game/ui/main_panel.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "game/core/audio_manager.h"
#include "game/core/msg_manager.h"
#include "game/core/user_data_manager.h"
#include "game/stage/camera_controller.h"
#include "game/stage/elements/element_victory_button.h"
#include "game/stage/main_ball_controller.h"
#include "game/stage/main_wall_controller.h"
#include "game/stage/stage_manager.h"
#include "game/ui/coin_counter.h"
#include "game/ui/game_hud_panel.h"
#include "game/ui/panel_buttons.h"
#include "game/ui/setting_panel.h"
#include "game/ui/skin_panel.h"
#include "game/ui/stage_covers_panel.h"
#include "game/ui/store_panel.h"
#include "game/ui/ui_manager.h"

void MainPanel::OnFirstTick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->RandomPlayBGM();
  if (StageManager* stages = StageManager::Instance()) {
    stages->ChangeStageStatus(StageStatus::MainPanel);
  }
  if (UserDataManager* data = UserDataManager::Instance()) {
    currentCoinInt = data->userCoins;
    SetCoins(currentCoinInt);
    data->RefreseGetTrySkin();
    if (kx::GameObject* notice = saveNotice.get()) {
      notice->SetActive(!data->KeepsProgress() && !data->toldProgressNotKept);
      if (!data->KeepsProgress()) data->toldProgressNotKept = true;
    }
  }
  MsgManager::Listen(this, "RefreshUserCoins", &MainPanel::OnMessage);
  BuildDecorativeLevel();
}

void MainPanel::BuildDecorativeLevel() {
  kx::GameObject* root = levelRoot.get();
  kx::Resources* resources = scene().Get<kx::Resources>();
  auto source =
      root && resources && !levelPrefab.empty() ? resources->LoadTemplate(levelPrefab) : nullptr;
  if (!source) return;
  kx::GameObject* level = kx::Instantiate(scene(), *source, &root->transform());
  if (level->transform().childCount() > 1) {
    kx::GameObject& ball = level->transform().GetChild(1).gameObject();
    if (auto* rig = ball.GetComponent<kx::Rigidbody2D>()) {
      rig->SetBodyType(kx::BodyType2D::Kinematic);  // held until the menu has settled
      StartCoroutine(DelaySetDyn(rig, 0.5f));
    }
    if (auto* effect = ball.GetComponentInChildren<kx::ParticleEffect>()) effect->sortingOrder = 10;
  }
  // The components only: their objects stay, so the frame and the goal still show.
  if (auto* c = level->GetComponentInChildren<MainBallController>()) scene().Destroy(*c);
  if (auto* c = level->GetComponentInChildren<MainWallController>()) scene().Destroy(*c);
  if (auto* c = level->GetComponentInChildren<Element_VictoryButton>()) scene().Destroy(*c);
  StartCoroutine(SetSortingOrder());
}

kx::Coroutine MainPanel::DelaySetDyn(kx::Handle<kx::Rigidbody2D> rig, float delay) {
  co_await kx::WaitForSeconds(delay);
  if (rig) rig->SetBodyType(kx::BodyType2D::Dynamic);
}

kx::Coroutine MainPanel::SetSortingOrder() {
  co_await kx::WaitForSeconds(0.1f);
  for (kx::SpriteRenderer* sprite : gameObject().GetComponentsInChildren<kx::SpriteRenderer>()) {
    sprite->sortingOrder = 11;
  }
}

void MainPanel::OnMessage(Message& msg) {
  if (msg.Name != "RefreshUserCoins") return;
  if (const std::optional<int> coins = CoinsOf(msg)) SetCoins(*coins);
}

void MainPanel::SetCoins(int number) {
  if (kx::Label* label = LabelCoins.get()) label->text = std::to_string(number);
}

void MainPanel::OnClickStart() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  if (CameraController* camera = CameraController::Instance()) {
    kx::Handle<MainPanel> self = this;
    camera->PlayCameraBrightness(0.8f, 0.2f, [self] {
      if (self) self->BeginGame();
    });
  }
  if (kx::GameObject* root = levelRoot.get()) scene().Destroy(*root);
  UIManager::Instance()->OpenUI<GameHudPanel>();
}

void MainPanel::BeginGame() {
  UIManager* ui = UIManager::Instance();
  StageManager* stages = StageManager::Instance();
  UserDataManager* data = UserDataManager::Instance();
  if (!ui || !stages || !data) return;
  ui->Close<MainPanel>();
  const int maxLevel = stages->mainConfig.maxLevel;
  int s = std::min(maxLevel, data->mainMaxLevel + 1);
  // A new chapter opens only with enough stars; otherwise the last won stage comes again.
  if (!stages->IsChapterUnlocked(StageManager::ChapterOf(s, ui->levelsPerUnit))) {
    s = data->mainMaxLevel;
  }
  stages->GameStart(std::max(1, s));
}

template <class T>
void MainPanel::LeaveFor() {
  UIManager::Instance()->OpenUI<T>();
  UIManager::Instance()->CloseUI<MainPanel>();
}

void MainPanel::OnClickLevleList() {
  if (ButtonLocked()) return;
  if (StageManager* stages = StageManager::Instance()) {
    stages->ChangeStageStatus(StageStatus::PreStart);
  }
  PlayButtonClick();
  LeaveFor<StageCoversPanel>();
}

void MainPanel::OnClickSkins() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  LeaveFor<SkinPanel>();
}

void MainPanel::OnClickStore() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  LeaveFor<StorePanel>();
}

void MainPanel::OnClickSetting() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  LeaveFor<SettingPanel>();
}

void MainPanel::OnClickAds() {
  if (ButtonLocked()) return;
  PlayButtonClick();
}

void MainPanel::VisitFields(kx::FieldVisitor& v) {
  v("LabelCoins", LabelCoins);
  v("levelRoot", levelRoot);
  v("levelPrefab", levelPrefab);
  v("currentCoinInt", currentCoinInt);
  v("saveNotice", saveNotice);
  v.Op("OnClickStart", this, &MainPanel::OnClickStart);
  v.Op("OnClickLevleList", this, &MainPanel::OnClickLevleList);
  v.Op("OnClickSkins", this, &MainPanel::OnClickSkins);
  v.Op("OnClickStore", this, &MainPanel::OnClickStore);
  v.Op("OnClickSetting", this, &MainPanel::OnClickSetting);
  v.Op("OnClickAds", this, &MainPanel::OnClickAds);
  v.Op("SetCoins", this, &MainPanel::SetCoins);
}
