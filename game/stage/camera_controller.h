#pragma once
// The screen darkening that hides stage changes: the brightness factor falls to a minimum,
// a callback runs at the darkest point, and the factor climbs back to 1.

#include <functional>

#include "game/core/mono_singleton.h"

class CameraController : public MonoSingleton<CameraController> {
 public:
  /// Its own activation step is empty: no duplicate check.
  void OnActivate() override {}
  void OnPhysicsStep() override;
  void VisitFields(kx::FieldVisitor& v) override;

  void PlayCameraBrightness(float time, float min, std::function<void()> callback);

  bool IsOn = false;
  bool darkDir = false;
  float del = 0;
  float tmp = 1;
  float minBri = 0;
  std::function<void()> FinishCallback;

 private:
  float ReadFactor() const;
  void WriteFactor(float factor);
};
