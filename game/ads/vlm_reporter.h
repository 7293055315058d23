#pragma once
// The usage reporter: turns stage messages into stage-activity rows
// ("korvalix_chapter_active") and ad messages into the rows of the rewarded-video and
// interstitial funnels ("korvalix_ads_video", "korvalix_ads_interstitial"), handed to the host
// through `VelmoraSDKUtils::ReportData`. Each row is composed when its message is sent; between
// rows only the player data's `levelPlayStartTime` is kept.

#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "game/core/message.h"

class VLMReporter : public kx::Component {
 public:
  /// Registers for the five stage messages and the seventeen ad messages, for the whole run.
  void OnFirstTick() override;

  void OnMessage(Message& message);
  void OnAdMessage(Message& message);

 private:
  /// Whole seconds since 1970-01-01 00:00:00 UTC on the device's clock.
  std::int64_t Uptime() const;
  int StageNumber() const;
};
