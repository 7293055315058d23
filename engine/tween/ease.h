#pragma once
// Ease curves for tweens: each maps the elapsed fraction of a tween (0 … 1) to the fraction of
// the change applied. They start at 0 and end at 1; the back curves overshoot on the way.

#include <optional>
#include <string_view>

namespace kx {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,   // pulls back below 0 before it goes (about −0.1 at its lowest)
  OutBack,  // overshoots 1 before it settles (about 1.1 at its highest)
  InOutBack,
};

/// The curve's value at `t`. `t` is clamped to 0 … 1, so the ends are exactly 0 and 1.
float Evaluate(Ease ease, float t);

/// A curve by its authored name: "linear", "easeInQuad", "easeOutQuad", "easeInOutQuad",
/// "easeInCubic", …, "easeInBack", "easeOutBack", "easeInOutBack"; nullopt for other names.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace kx
