#include "engine/ui/label.h"

#include "engine/scene/component_registry.h"

namespace kx {

void Label::VisitFields(FieldVisitor& v) {
  v("text", text);
  v("fontSize", fontSize);
  v("color", color);
  v("alignment", alignment);
}

void RegisterLabelComponent() { ComponentRegistry::Add<Label>("Label"); }

}  // namespace kx
