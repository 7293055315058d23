#pragma once
// The main menu. (Its buttons arrive with the interface.)

#include "game/ui/ui_type.h"

class MainPanel : public UIType {};
