#include "engine/ui/label.h"

namespace kx {

void Label::VisitFields(FieldVisitor& v) {
  v("text", text);
  v("fontSize", fontSize);
  VisitGraphic(v);
  v("alignment", alignment);
  v("wrap", wrap);
  v("bestFit", bestFit);
  v("minFontSize", minFontSize);
}

}  // namespace kx
