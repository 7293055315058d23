#include "engine/ui/register_ui.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"

namespace kx {

void RegisterUiComponents() {
  ComponentRegistry::Add<Button>("Button");
  ComponentRegistry::Add<Canvas>("Canvas");
  ComponentRegistry::Add<Dropdown>("Dropdown");
  ComponentRegistry::Add<EventSystem>("EventSystem");
  ComponentRegistry::Add<GridLayoutGroup>("GridLayoutGroup");
  ComponentRegistry::Add<Image>("Image");
  ComponentRegistry::Add<Label>("Label");
  ComponentRegistry::Add<RectMask>("RectMask");
  ComponentRegistry::Add<RectTransform>("RectTransform");
  ComponentRegistry::Add<ScrollRect>("ScrollRect");
  ComponentRegistry::Add<Toggle>("Toggle");
  ComponentRegistry::Add<ToggleGroup>("ToggleGroup");
  ComponentRegistry::Add<VerticalLayoutGroup>("VerticalLayoutGroup");
}

}  // namespace kx
