#pragma once
// Press feedback: a short scale pulse, the clip "DefaultButton" of the object's animation
// player, played when its button is clicked (DefaultButton) or its toggle changes
// (DefaultToggle, which also plays the click sound).

#include "engine/render/animation_player.h"
#include "engine/scene/component.h"
#include "engine/time/coroutine.h"

class DefaultButton : public kx::Component {
 public:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnPress();
  void VisitFields(kx::FieldVisitor& v) override { v.Op("OnPress", this, &DefaultButton::OnPress); }
};

class DefaultToggle : public kx::Component {
 public:
  /// Feedback on every change (true) or only when the toggle turns on (false).
  bool isAll = false;
  /// Cleared by a panel while it sets toggle states itself.
  bool Active = true;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnPress(bool isOn);
  void VisitFields(kx::FieldVisitor& v) override;

 private:
  /// The click, on the next frame tick: the toggle's own handlers run after its subscribers,
  /// and the sound switch's handler decides whether clicks are heard at all.
  kx::Coroutine ClickAfterTheChange();
};

/// Stops the press clip and sets the scale back: what both components do on activation and
/// deactivation.
void ResetPressFeedback(kx::GameObject& object);
/// Plays the press clip from its start, once.
void PlayPressFeedback(kx::GameObject& object);
