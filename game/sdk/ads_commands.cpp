#include "game/sdk/ads_commands.h"

#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "game/sdk/ads_sdk.h"

namespace {

std::optional<std::string> Check(const nlohmann::json& cmd) {
  for (const char* key : {"fill", "delay"}) {
    if (cmd.contains(key) && !cmd[key].is_number())
      return std::string("\"") + key + "\" must be a number";
  }
  if (cmd.contains("fill") && !(cmd["fill"].get<double>() >= 0 && cmd["fill"].get<double>() <= 1)) {
    return std::string("\"fill\" must be from 0 to 1");
  }
  if (cmd.contains("delay") && !(cmd["delay"].get<double>() >= 0)) {
    return std::string("\"delay\" must be 0 or more seconds");
  }
  if (cmd.contains("fail") &&
      !(cmd["fail"].is_number_integer() && cmd["fail"].get<long long>() >= 0 &&
        cmd["fail"].get<long long>() <= 1000000)) {
    return std::string("\"fail\" must be a whole number of loads");
  }
  for (const char* key : {"finish", "close"}) {
    if (cmd.contains(key) && !cmd[key].is_boolean())
      return std::string("\"") + key + "\" must be true or false";
  }
  for (const auto& [key, value] : cmd.items()) {
    if (key != "cmd" && key != "fill" && key != "delay" && key != "fail" && key != "finish" &&
        key != "close") {
      return "unknown key \"" + key + "\"";
    }
  }
  return std::nullopt;
}

const char* FormatName(AdFormat f) {
  return f == AdFormat::RewardedVideo ? "rewarded_video" : "interstitial";
}

}  // namespace

void AddAdsCommands(kx::Automation& automation, AdsSdk& sdk) {
  automation.AddCommand("ads", [&sdk](const nlohmann::json& cmd) {
    if (const auto error = Check(cmd)) return kx::AutomationError(*error);
    if (cmd.contains("fill")) sdk.SetFillRate(cmd["fill"].get<double>());
    if (cmd.contains("delay")) sdk.SetLoadDelay(cmd["delay"].get<double>());
    if (cmd.contains("fail")) sdk.FailNextLoads(cmd["fail"].get<int>());
    if (cmd.value("finish", false)) sdk.FinishVideo();
    if (cmd.value("close", false)) sdk.CloseAd();
    const AdsSdk::State s = sdk.state();
    nlohmann::json requests = nlohmann::json::array();
    for (const AdsSdk::LoadRecord& r : sdk.TakeLoadRequests()) {
      requests.push_back({{"format", FormatName(r.format)}, {"extras", r.extras}});
    }
    nlohmann::json state = {{"initialized", s.initialized},
                            {"fill", s.fillRate},
                            {"delay", s.loadDelay},
                            {"failNext", s.failNext},
                            {"rewardedVideo", s.rewardedVideo},
                            {"interstitial", s.interstitial},
                            {"interstitials", s.interstitials},
                            {"requests", requests}};
    if (const auto showing = sdk.showing()) {
      state["showing"] = {{"format", FormatName(showing->format)},
                          {"secondsLeft", showing->secondsLeft},
                          {"rewarded", showing->rewarded}};
    }
    return kx::AutomationOk(std::move(state));
  });
}
