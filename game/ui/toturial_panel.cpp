#include "game/ui/toturial_panel.h"

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/storage/key_value_store.h"
#include "game/core/user_data_manager.h"
#include "game/ui/game_hud_panel.h"
#include "game/ui/ui_manager.h"
#include "game/ui/victory_panel.h"

namespace {

/// The first-time mark each step sets once it has been seen.
struct StepMark {
  int id;
  bool UserDataManager::*mark;
  const char* key;
};
constexpr StepMark kStepMarks[] = {
    {1, &UserDataManager::isNotFirstPlay, UserDataKey::IS_NOT_FIRST_PLAY},
    {2, &UserDataManager::isNotFirstVictory, UserDataKey::IS_NOT_FIRST_VICTORY},
    {3, &UserDataManager::isNotFirstPlay_2, UserDataKey::IS_NOT_FIRST_PLAY_2},
};

}  // namespace

kx::GameObject* ToturialPanel::TargetOf(int step) {
  const UIManager* ui = UIManager::Instance();
  if (!ui) return nullptr;
  if (step == 1 || step == 3) {
    const GameHudPanel* hud = ui->FindUI<GameHudPanel>();
    if (!hud) return nullptr;
    return step == 1 ? hud->rightButton.get() : hud->leftButton.get();
  }
  if (step == 2) {
    const VictoryPanel* victory = ui->FindUI<VictoryPanel>();
    kx::Transform* spin = victory ? victory->transform().Find("SpinButton") : nullptr;
    return spin ? &spin->gameObject() : nullptr;
  }
  return nullptr;
}

void ToturialPanel::InitToturial(int _id, bool isclick) {
  id = _id;
  isclick_ = isclick;
  for (std::size_t i = 0; i < hints.size(); ++i) {
    if (kx::GameObject* hint = hints[i].get()) hint->SetActive(static_cast<int>(i) + 1 == id);
  }
  target_ = TargetOf(id);
  if (kx::GameObject* target = target_.get()) SetPoint(target->transform().position(), isclick);
}

void ToturialPanel::SetPoint(kx::Vec3 pos, bool isclick) {
  if (kx::GameObject* f = finger.get()) f->transform().SetPosition(pos);
  if (kx::GameObject* f = clickFinger.get()) f->SetActive(isclick);
  if (kx::GameObject* f = pressFinger.get()) f->SetActive(!isclick);
}

void ToturialPanel::OnTick() {
  const kx::Input* input = scene().Get<kx::Input>();
  if (input && input->pointerPressed()) {
    UserDataManager* data = UserDataManager::Instance();
    kx::KeyValueStore* store = scene().Get<kx::KeyValueStore>();
    for (const StepMark& step : kStepMarks) {
      // A write that did not commit (logged by the store) leaves the mark unset, so the two
      // agree and the step shows again next time.
      if (step.id == id && data && store && store->SetInt(step.key, 1)) data->*step.mark = true;
    }
    if (UIManager* ui = UIManager::Instance()) ui->Close<ToturialPanel>();
    return;
  }
  if (kx::GameObject* target = target_.get()) SetPoint(target->transform().position(), isclick_);
}

void ToturialPanel::VisitFields(kx::FieldVisitor& v) {
  v("finger", finger);
  v("clickFinger", clickFinger);
  v("pressFinger", pressFinger);
  v("id", id);
  v("hints", hints);
  v.Op("InitToturial", this, &ToturialPanel::InitToturial);
}
