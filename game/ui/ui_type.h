#pragma once
// The base of every panel.

#include "engine/scene/component.h"

class UIType : public kx::Component {
 public:
  virtual void RefreshPanel() {}
};
