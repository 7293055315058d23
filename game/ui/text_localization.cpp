#include "game/ui/text_localization.h"

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "game/core/localization.h"

void TextLocalization::GetTextLanguage() {
  if (key.empty()) return;
  Localization* localization = Localization::Instance();
  if (!localization) return;
  const std::string text = localization->Get(key);
  if (text.empty()) return;
  if (auto* label = gameObject().GetComponent<kx::Label>()) {
    label->text = text;
  } else {
    kx::log::Error(kx::Scene::PathOf(gameObject()) + ": TextLocalization without a Label");
  }
}

void TextLocalization::VisitFields(kx::FieldVisitor& v) {
  v("key", key);
  v.Op("GetTextLanguage", this, &TextLocalization::GetTextLanguage);
}
