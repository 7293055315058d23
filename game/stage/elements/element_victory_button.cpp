#include "game/stage/elements/element_victory_button.h"

#include "engine/base/log.h"
#include "game/core/audio_manager.h"
#include "game/core/user_data_manager.h"
#include "game/stage/elements/element_contacts.h"
#include "game/stage/stage_screens.h"

void Element_VictoryButton::OnActivate() { SetButtonSkin(); }

void Element_VictoryButton::SetButtonSkin() {
  const UserDataManager* data = UserDataManager::Instance();
  const int skin = data ? data->currentButtonSkin : 0;
  const std::string prefix = skin != 0 ? "SkinSprite/Button/" : "SkinSprite/DefaultSkin/Button/";
  const int id = skin != 0 ? skin : (data ? data->themeId : 0);
  if (buttonSkin_top) buttonSkin_top->SetSprite(prefix + std::to_string(id) + "_top");
  if (buttonSkin_botton) buttonSkin_botton->SetSprite(prefix + std::to_string(id) + "_botton");
}

void Element_VictoryButton::OnContactBegin(const kx::Contact2D& contact) {
  if (ContactBodyLayer(contact) != kBallLayer || !IsPlaying()) return;
  kx::log::Info("Victory!");
  StageScreens* screens = StageScreens::Of(scene());
  // The goal goes on whether or not a lock was already held.
  if (screens) screens->LockForGoal(kLockTime);
  if (_animation) _animation->Play();
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->PlayAudio(AudioType::VictoryButtonClick, 1);
  }
  StartCoroutine(PlayEffect());
  StageManager* stages = StageManager::Instance();
  if (!stages) return;
  stages->GameVictory();
  UserDataManager* data = UserDataManager::Instance();
  const int stored = data ? data->GetMainLevelStars(stages->currentStageNum) : 0;
  if (!screens) return;
  if (stored > 2) {
    screens->OpenVictory(kPanelDelay);
  } else {
    screens->OpenCollectStar(kPanelDelay);
  }
}

kx::Coroutine Element_VictoryButton::PlayEffect() {
  co_await kx::NextFrame();
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayAudio(AudioType::VictoryButton, 0.5f);
  if (_particleSystem) _particleSystem->Play();
}

void Element_VictoryButton::VisitFields(kx::FieldVisitor& v) {
  StageElement::VisitFields(v);
  v("_particleSystem", _particleSystem);
  v("_animation", _animation);
  v("buttonSkin_top", buttonSkin_top);
  v("buttonSkin_botton", buttonSkin_botton);
  v.Op("SetButtonSkin", this, &Element_VictoryButton::SetButtonSkin);
}
