#pragma once
// {"cmd":"panels"}: the open panels in pool order (the last is on top).

namespace kx {
class Automation;
}

void AddPanelCommands(kx::Automation& automation);
