#include "engine/ui/ui_commands.h"

#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"

namespace kx {

namespace {

using nlohmann::json;

json RectJson(const Rect& r) { return {r.x, r.y, r.w, r.h}; }

json Describe(GameObject& object, const UiView& view) {
  json node = {{"path", Scene::PathOf(object)}};
  if (object.GetComponent<RectTransform>()) {
    node["rect"] = RectJson(UiLayout::ScreenRect(object, view));
  }
  for (const auto& c : object.components()) {
    if (!c->alive() || !c->enabled()) continue;
    if (auto* image = dynamic_cast<Image*>(c.get())) {
      node["sprite"] = image->sprite;
    } else if (auto* label = dynamic_cast<Label*>(c.get())) {
      node["text"] = label->text;
    }
    if (auto* s = dynamic_cast<Selectable*>(c.get())) {
      node["widget"] = std::string(s->TypeName());
      node["interactable"] = s->IsInteractable();
      if (auto* toggle = dynamic_cast<Toggle*>(s)) node["isOn"] = toggle->isOn;
      if (auto* dropdown = dynamic_cast<Dropdown*>(s)) node["value"] = dropdown->value;
    }
  }
  json children = json::array();
  for (Transform* child : object.transform().children()) {
    GameObject& c = child->gameObject();
    if (c.alive() && c.activeSelf() && !c.GetComponent<Canvas>()) {
      children.push_back(Describe(c, view));
    }
  }
  if (!children.empty()) node["children"] = std::move(children);
  return node;
}

EventSystem* FindEventSystem(Scene& scene) { return scene.FindObjectOfType<EventSystem>(); }

json Click(Scene& scene, float frameDt, const json& cmd) {
  if (!cmd.contains("path") || !cmd["path"].is_string()) {
    return AutomationError(
        "click: \"path\" must be a scene path like \"UIRoot/MainPanel_0/Start\"");
  }
  const std::string path = cmd["path"].get<std::string>();
  Input* input = scene.Get<Input>();
  EventSystem* events = FindEventSystem(scene);
  if (!input || !events) return AutomationError("click: the scene has no event system");
  GameObject* target = scene.Find(path);
  if (!target) return AutomationError("click: no object " + path);
  if (!target->activeInHierarchy()) return AutomationError("click: " + path + " is hidden");
  UiView view = UiView::Of(scene);
  UiLayout::Run(scene, view);
  const Rect r = UiLayout::ScreenRect(*target, view);
  const Vec2 at = r.center();
  if (r.w <= 0 || r.h <= 0 || at.x < 0 || at.y < 0 || at.x > view.screen.x ||
      at.y > view.screen.y) {
    return AutomationError("click: " + path + " is hidden (not on screen)");
  }

  input->SetPointer(Input::PointerState::Down, at);
  scene.RunFrame(frameDt);
  input->SetPointer(Input::PointerState::Up, at);
  scene.RunFrame(frameDt);

  const EventSystem::PressRecord& press = events->lastPress();
  json answer = {{"ok", true}, {"at", {at.x, at.y}}};
  auto orNull = [](const std::string& p) { return p.empty() ? json(nullptr) : json(p); };
  answer["hit"] = orNull(press.hitPath);
  answer["clicked"] = orNull(press.clickedPath);
  // On the target: the hit lies in it, or the target lies in the widget that was pressed.
  auto within = [](const std::string& inner, const std::string& outer) {
    return !inner.empty() && (inner == outer || inner.starts_with(outer + "/"));
  };
  const bool onTarget = within(press.hitPath, path) || within(path, press.selectablePath);
  if (!onTarget) {
    answer["ok"] = false;
    answer["error"] = !press.hitPath.empty()
                          ? "click: " + path + " is covered by " + press.hitPath +
                                (press.clickedPath.empty() ? "" : ", which took the click")
                          : "click: nothing under " + path + " takes the pointer";
  } else if (press.clickedPath.empty()) {
    answer["ok"] = false;
    answer["error"] = !press.selectablePath.empty()
                          ? "click: " + press.selectablePath + " is not interactable"
                          : "click: " + path + " is not a button, toggle or drop-down";
  }
  return answer;
}

}  // namespace

void AddUiCommands(Automation& automation, Scene& scene, float frameDt) {
  automation.AddCommand("click",
                        [&scene, frameDt](const json& cmd) { return Click(scene, frameDt, cmd); });

  automation.AddCommand("ui", [&scene](const json&) {
    const UiView view = UiView::Of(scene);
    UiLayout::Run(scene, view);
    json canvases = json::array();
    for (Canvas* canvas : UiLayout::Canvases(scene)) {
      json node = Describe(canvas->gameObject(), view);
      node["sortingOrder"] = canvas->sortingOrder;
      canvases.push_back(std::move(node));
    }
    return AutomationOk(std::move(canvases));
  });

  automation.AddCommand("wheel", [&scene](const json& cmd) {
    Input* input = scene.Get<Input>();
    if (!input) return AutomationError("wheel: no input");
    if (!cmd.contains("notches") || !cmd["notches"].is_number()) {
      return AutomationError("wheel: \"notches\" is a number, positive away from the user");
    }
    input->Wheel(cmd["notches"].get<float>());
    return AutomationOk();
  });
}

}  // namespace kx
