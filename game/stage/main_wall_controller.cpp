#include "game/stage/main_wall_controller.h"

#include "game/core/msg_manager.h"

void MainWallController::OnFirstTick() {
  // Every playable stage instance announces itself; the reporter counts a stage start.
  Message message("InstantLevel");
  if (MsgManager* bus = MsgManager::Instance()) bus->SendMessage(message);
}
