#pragma once
// The theme background picture of a panel: follows the player's theme, also when the shop
// switches it ("RefreshThemeBackGround").

#include "engine/ui/canvas.h"
#include "game/core/message.h"

class ThemeBgSelect : public kx::Component {
 public:
  kx::Handle<kx::Image> image;

  void OnFirstTick() override;
  void OnMessage(Message& message);
  void VisitFields(kx::FieldVisitor& v) override { v("image", image); }

 private:
  void ShowTheme();
};
