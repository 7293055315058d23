#pragma once
// The pause panel. (Its buttons arrive with the interface.)

#include "game/ui/ui_type.h"

class PausePanel : public UIType {};
