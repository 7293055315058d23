#pragma once
// A short line that shows for a moment and goes: feedback for a press whose effect is not on
// screen otherwise (a refused purchase, a thank-you, a prize).

#include <string>

#include "engine/scene/component.h"

/// Writes `text` on the first label in `notice` and shows `notice` for `seconds`; the wait runs
/// on `owner`, so it ends with the panel. A later notice takes over the label and its time.
void ShowNotice(kx::Component& owner, kx::GameObject* notice, const std::string& text,
                float seconds = 2.0f);
