#pragma once
// A text label: what to write and how. The window draws it (SDL2_ttf, with a font that covers
// Traditional Chinese); headless runs and tests read the model. A "\n" in `text` starts a new
// line. Inside a RectTransform the text wraps to the rectangle's width and, with `bestFit`,
// shrinks until it fits, so a long English or a Traditional Chinese text never spills.

#include <string>

#include "engine/ui/canvas.h"

namespace kx {

/// Where the text sits in the label's rectangle; stored in templates as its number.
enum class TextAlignment {
  TopLeft = 0,
  Top = 1,
  TopRight = 2,
  Left = 3,
  Center = 4,
  Right = 5,
  BottomLeft = 6,
  Bottom = 7,
  BottomRight = 8,
};

class Label : public Graphic {
 public:
  Label() { raycastTarget = false; }
  void VisitFields(FieldVisitor& v) override;

  std::string text;
  /// In reference pixels.
  int fontSize = 48;
  TextAlignment alignment = TextAlignment::Center;
  /// Breaks lines at the rectangle's width (between words, or between any two CJK characters).
  bool wrap = true;
  /// Shrinks the text, down to `minFontSize`, until it fits the rectangle.
  bool bestFit = true;
  int minFontSize = 18;
};

}  // namespace kx
