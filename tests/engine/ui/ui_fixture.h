#pragma once
// A scene with the input room and an event system, and interface trees built from small JSON
// templates, driven by frames and a pointer in screen pixels (origin bottom left).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/resources/template.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/register_ui.h"

namespace kx::uitest {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    RegisterUiComponents();
    input_ = &scene_.AddSystem<Input>();
    scene_.CreateObject("EventSystem").AddComponent<EventSystem>();
  }

  void SetScreen(int w, int h) { input_->SetScreenSize(w, h); }

  /// Instantiates a tree; its root usually holds a Canvas.
  GameObject& Build(const nlohmann::json& tree) {
    Template t("test", tree);
    return *Instantiate(scene_, t);
  }
  GameObject& Find(std::string_view path) {
    GameObject* o = scene_.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) scene_.RunFrame(1.0f / 60);
  }
  UiView View() const { return UiView::Of(scene_); }
  Rect ScreenRect(std::string_view path) {
    UiLayout::Run(scene_, View());
    return UiLayout::ScreenRect(Find(path), View());
  }

  void Press(Vec2 at) {
    input_->SetPointer(Input::PointerState::Down, at);
    Frames();
  }
  void MoveTo(Vec2 at) {
    input_->SetPointer(Input::PointerState::Held, at);
    Frames();
  }
  void Release(Vec2 at) {
    input_->SetPointer(Input::PointerState::Up, at);
    Frames();
  }
  void Tap(Vec2 at) {
    Press(at);
    Release(at);
  }
  /// A straight drag in `steps` frames, released at the end.
  void Drag(Vec2 from, Vec2 to, int steps) {
    Press(from);
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
    Release(to);
  }

  Scene scene_;
  Input* input_ = nullptr;
};

/// A RectTransform as a template component.
inline nlohmann::json RectT(nlohmann::json anchorMin, nlohmann::json anchorMax,
                            nlohmann::json pivot, nlohmann::json position, nlohmann::json size) {
  return {{"type", "RectTransform"}, {"anchorMin", anchorMin},       {"anchorMax", anchorMax},
          {"pivot", pivot},          {"anchoredPosition", position}, {"sizeDelta", size}};
}
inline nlohmann::json Centred(float x, float y, float w, float h) {
  return RectT({0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {x, y}, {w, h});
}
inline nlohmann::json Stretch() { return RectT({0, 0}, {1, 1}, {0.5, 0.5}, {0, 0}, {0, 0}); }

}  // namespace kx::uitest
