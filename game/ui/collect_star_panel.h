#pragma once
// The star-collection panel. (A stub for now: the result screens come with the interface; the
// goal already asks the panel manager to open it.)

#include "game/ui/ui_type.h"

class CollectStarPanel : public UIType {};
