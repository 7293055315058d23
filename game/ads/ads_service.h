#pragma once
// Starts the ad service at application start: on creation it initialises `VLMAdmobManager`
// with the configured application id ("ads_app_id") and consent given.

#include "engine/scene/component.h"

class AdsService : public kx::Component {
 public:
  void OnCreate() override;
};
