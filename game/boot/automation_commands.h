#pragma once
// The game's own automation commands ("messages", "clock").

namespace kx {
class Automation;
}
class GameSession;

void AddGameCommands(kx::Automation& automation, GameSession& session);
