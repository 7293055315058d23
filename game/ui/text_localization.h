#pragma once
// Puts the text of `key` in the current language on the label of its object, at the label's
// first tick; the settings panel runs it again after a language change.

#include <string>

#include "engine/scene/component.h"

class TextLocalization : public kx::Component {
 public:
  /// Without a key, or when the current language has no text for it, the label keeps its
  /// authored text.
  void GetTextLanguage();

  void OnFirstTick() override { GetTextLanguage(); }
  void VisitFields(kx::FieldVisitor& v) override;

  std::string key;
};
