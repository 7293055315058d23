#include "game/core/register_components.h"

void RegisterGameComponents() {}
