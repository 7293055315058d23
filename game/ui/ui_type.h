#pragma once
// The base of every panel.

#include "engine/scene/component.h"

class UIType : public kx::Component {
 public:
  virtual void RefreshPanel() {}

 protected:
  /// The device's back key went down in this frame and this panel is the top one: only the
  /// top panel answers it, and none while an ad covers the screen (the key is the ad's then).
  bool BackKeyOnTop() const;
};
