// The ease curves at their ends and their middle, against the values of the usual formulas.

#include "engine/tween/ease.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

struct EaseCase {
  Ease ease;
  const char* name;
  float atHalf;
};

// Back curves: 1.70158 of overshoot gives ∓0.0876975 at the middle.
const EaseCase kCases[] = {
    {Ease::Linear, "linear", 0.5f},
    {Ease::InQuad, "easeInQuad", 0.25f},
    {Ease::OutQuad, "easeOutQuad", 0.75f},
    {Ease::InOutQuad, "easeInOutQuad", 0.5f},
    {Ease::InCubic, "easeInCubic", 0.125f},
    {Ease::OutCubic, "easeOutCubic", 0.875f},
    {Ease::InOutCubic, "easeInOutCubic", 0.5f},
    {Ease::InSine, "easeInSine", 0.2928932f},
    {Ease::OutSine, "easeOutSine", 0.7071068f},
    {Ease::InOutSine, "easeInOutSine", 0.5f},
    {Ease::InBack, "easeInBack", -0.0876975f},
    {Ease::OutBack, "easeOutBack", 1.0876975f},
    {Ease::InOutBack, "easeInOutBack", 0.5f},
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMiddle) {
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_NEAR(Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-6f);
    // Outside 0 … 1 the ends hold.
    EXPECT_EQ(Evaluate(c.ease, -0.5f), Evaluate(c.ease, 0.0f));
    EXPECT_EQ(Evaluate(c.ease, 1.5f), Evaluate(c.ease, 1.0f));
    EXPECT_EQ(EaseFromName(c.name), c.ease);
  }
}

TEST(Ease, BackCurvesOvershootAndUnknownNamesAreRefused) {
  // In-back dips below 0 early, out-back passes 1 late: the portal's shrink and regrow.
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
  EXPECT_EQ(EaseFromName("EaseInOutQuad"), std::nullopt);
  EXPECT_EQ(EaseFromName(""), std::nullopt);
}

}  // namespace
}  // namespace kx
