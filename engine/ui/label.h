#pragma once
// A UI text label: what to write and how. The window draws it (SDL2_ttf, with a font that
// covers Traditional Chinese); headless runs and tests read the model. A "\n" in `text`
// starts a new line.

#include <string>

#include "engine/scene/component.h"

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

class Label : public Component {
 public:
  void VisitFields(FieldVisitor& v) override;

  std::string text;
  /// In reference pixels (the 1080 × 1920 canvas).
  int fontSize = 48;
  Color color{1, 1, 1, 1};
  TextAlignment alignment = TextAlignment::Center;
};

/// Registers "Label" for templates and the automation driver. Safe to call more than once.
void RegisterLabelComponent();

}  // namespace kx
