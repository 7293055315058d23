#include "game/ui/theme_bg_select.h"

#include "game/core/msg_manager.h"
#include "game/core/user_data_manager.h"

void ThemeBgSelect::ShowTheme() {
  const UserDataManager* data = UserDataManager::Instance();
  if (kx::Image* picture = image.get()) {
    picture->sprite = "SkinSprite/bg/Skin_" + std::to_string(data ? data->themeId : 0) + "/bg";
  }
}

void ThemeBgSelect::OnFirstTick() {
  ShowTheme();
  if (MsgManager* bus = MsgManager::Instance()) {
    bus->Register("RefreshThemeBackGround", DelegateMsgHandler(this, &ThemeBgSelect::OnMessage));
  }
}

void ThemeBgSelect::OnMessage(Message&) { ShowTheme(); }

void ThemeBgSelect::OnDestroy() {
  if (MsgManager* bus = MsgManager::LiveInstance()) {
    bus->Unregister("RefreshThemeBackGround", DelegateMsgHandler(this, &ThemeBgSelect::OnMessage));
  }
}
