#include "game/stage/camera_controller.h"

#include <algorithm>

#include "engine/render/brightness.h"

void CameraController::PlayCameraBrightness(float time, float min, std::function<void()> callback) {
  IsOn = true;
  darkDir = true;
  minBri = min;
  FinishCallback = std::move(callback);
  del = 2 * kx::Time::kFixedStep / time;
}

void CameraController::OnPhysicsStep() {
  if (!IsOn) return;
  tmp = ReadFactor();
  if (darkDir) {
    tmp = std::max(minBri, tmp - del);
    WriteFactor(tmp);
    if (tmp <= minBri + 0.01f) {
      darkDir = false;
      // Cleared before it runs: the callback may start a new darkening with its own callback.
      auto callback = std::move(FinishCallback);
      FinishCallback = nullptr;
      if (callback) callback();
    }
  } else {
    tmp = std::min(1.0f, tmp + del);
    WriteFactor(tmp);
    if (tmp >= 0.99f) {
      tmp = 1;
      WriteFactor(1);
      IsOn = false;
    }
  }
}

float CameraController::ReadFactor() const {
  const kx::Brightness* b = scene().Get<kx::Brightness>();
  return b ? b->factor : 1.0f;
}

void CameraController::WriteFactor(float factor) {
  if (kx::Brightness* b = scene().Get<kx::Brightness>()) b->factor = factor;
}

void CameraController::VisitFields(kx::FieldVisitor& v) {
  v("IsOn", IsOn);
  v("darkDir", darkDir);
  v("del", del);
  v("tmp", tmp);
  v("minBri", minBri);
}
