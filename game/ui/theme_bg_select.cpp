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
  MsgManager::Listen(this, "RefreshThemeBackGround", &ThemeBgSelect::OnMessage);
}

void ThemeBgSelect::OnMessage(Message&) { ShowTheme(); }
