#include "game/ads/vlm_reporter.h"

#include <cmath>
#include <string_view>

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/time/wall_clock.h"
#include "game/ads/vlm_admob_manager.h"
#include "game/core/msg_manager.h"
#include "game/core/user_data_manager.h"
#include "game/sdk/velmora_sdk_utils.h"
#include "game/stage/stage_manager.h"

namespace {

struct StageRow {
  std::string_view message;
  int action;
  // The run's stars for a win; otherwise a fixed completion code.
  bool stars;
  int completion;
};

constexpr StageRow kStageRows[] = {
    {"InstantLevel", 1, false, 0}, {"LevelVictory", 2, true, 0}, {"LevelDefeat", 3, false, 4},
    {"GameHudRetry", 3, false, 4}, {"GoBackToHUD", 3, false, 4},
};

struct AdRow {
  std::string_view message;
  bool video;  // the rewarded-video funnel, else the interstitial one
  // Video rows: 1 to 3 for a panel's offer (filed under the offering scene), 0 for the ad
  // service's own steps.
  int entrance;
  int status;
  // offer_source is the format's serving adapter's, else 0.
  bool withSource;
};

constexpr AdRow kAdRows[] = {
    {"RewardVedioIsReadyToShow", true, 1, 0, true}, {"ClickRewardVedio", true, 2, 0, true},
    {"RewardVedioNotOK", true, 3, 0, true},         {"RewardVedioRequest", true, 0, 1, false},
    {"RewardVedioLoadSuccess", true, 0, 2, true},   {"RewardVedioLoadFaild", true, 0, 3, true},
    {"RewardVedioStart", true, 0, 4, true},         {"IntertitialRequest", false, 0, 1, false},
    {"IntertitialLoadSuccess", false, 0, 2, true},  {"IntertitialLoadFaild", false, 0, 3, true},
    {"InterstitialStart", false, 0, 4, true},       {"InterstitaiWillShow", false, 0, 9, false},
};

// Registered too: these only write their name, or do nothing.
constexpr std::string_view kAdLogOnly[] = {"ClickInterstitial", "RewardVedioSuccess"};
constexpr std::string_view kAdSilent[] = {"InterstitiaIsReadyToShow", "RewardVedioFailed",
                                          "InterstitialSuccess"};

template <class F>
void ForEachAdMessage(F f) {
  for (const AdRow& row : kAdRows) f(row.message);
  for (std::string_view name : kAdLogOnly) f(name);
  for (std::string_view name : kAdSilent) f(name);
}

// The offer sources of the ad service's current rewarded video and interstitial.
int VideoOfferSource() {
  VLMAdmobManager* ads = VLMAdmobManager::Instance();
  return ads ? ads->GetVedioOfferSource() : 0;
}

int InterstitialOfferSource() {
  VLMAdmobManager* ads = VLMAdmobManager::Instance();
  return ads ? ads->GetInterstitialOfferSource() : 0;
}

}  // namespace

void VLMReporter::OnFirstTick() {
  // One scene for the whole run: nothing to keep alive across scene loads.
  for (const StageRow& row : kStageRows) {
    MsgManager::Listen(this, std::string(row.message), &VLMReporter::OnMessage);
  }
  ForEachAdMessage([&](std::string_view name) {
    MsgManager::Listen(this, std::string(name), &VLMReporter::OnAdMessage);
  });
}

std::int64_t VLMReporter::Uptime() const {
  const kx::WallClock* clock = scene().Get<kx::WallClock>();
  return clock ? static_cast<std::int64_t>(clock->Now()) : 0;
}

int VLMReporter::StageNumber() const {
  const StageManager* stages = StageManager::Instance();
  return stages ? stages->currentStageNum : 0;
}

void VLMReporter::OnMessage(Message& message) {
  const StageRow* row = nullptr;
  for (const StageRow& r : kStageRows) {
    if (r.message == message.Name) row = &r;
  }
  if (!row) return;
  kx::log::Info(message.Name);
  UserDataManager* data = UserDataManager::Instance();
  const StageManager* stages = StageManager::Instance();
  const double now = scene().time().time;
  const int completion = row->stars ? (stages ? stages->currentStageStar : 0) : row->completion;
  // A stage start counts no time; every other row the whole seconds since the last row.
  const long long seconds =
      row->action == 1
          ? 0
          : static_cast<long long>(std::floor(now - (data ? data->levelPlayStartTime : 0)));
  VelmoraSDKUtils::ReportData(
      "korvalix_chapter_active",
      "uptime=" + std::to_string(Uptime()) + "&action=" + std::to_string(row->action) +
          "&cid=" + std::to_string(StageNumber()) + "&completion=" + std::to_string(completion) +
          "&time_consum=" + std::to_string(seconds));
  if (data) data->levelPlayStartTime = static_cast<int>(std::floor(now));
}

void VLMReporter::OnAdMessage(Message& message) {
  const AdRow* row = nullptr;
  for (const AdRow& r : kAdRows) {
    if (r.message == message.Name) row = &r;
  }
  if (!row) {
    for (std::string_view name : kAdLogOnly) {
      if (name == message.Name) kx::log::Info(message.Name);
    }
    return;
  }
  kx::log::Info(message.Name);
  const std::string uptime = std::to_string(Uptime());
  const std::string cid = std::to_string(StageNumber());
  if (row->video) {
    const UserDataManager* data = UserDataManager::Instance();
    const int offerScene = row->entrance > 0 && data ? data->rewardVedioScene : 0;
    const int source = row->withSource ? VideoOfferSource() : 0;
    VelmoraSDKUtils::ReportData("korvalix_ads_video",
                                "uptime=" + uptime + "&offer_scene=" + std::to_string(offerScene) +
                                    "&entrance_action=" + std::to_string(row->entrance) +
                                    "&cid=" + cid + "&offer_source=" + std::to_string(source) +
                                    "&offer_status=" + std::to_string(row->status));
    return;
  }
  const int source = row->withSource ? InterstitialOfferSource() : 0;
  VelmoraSDKUtils::ReportData("korvalix_ads_interstitial",
                              "uptime=" + uptime + "&cid=" + cid +
                                  "&offer_status=" + std::to_string(row->status) +
                                  "&offer_scene=1&offer_source=" + std::to_string(source));
}
