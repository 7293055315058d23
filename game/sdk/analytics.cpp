#include "game/sdk/analytics.h"

#include <nlohmann/json.hpp>

void AnalyticsSdk::Append(const nlohmann::json& line) { file_.Append(line); }

void AnalyticsSdk::Start() { Append({{"call", "start"}}); }

void AnalyticsSdk::LevelStarted(const std::string& level) {
  Append({{"call", "level_started"}, {"level", level}});
}

void AnalyticsSdk::LevelFinished(const std::string& level) {
  Append({{"call", "level_finished"}, {"level", level}});
}

void AnalyticsSdk::LevelFailed(const std::string& level) {
  Append({{"call", "level_failed"}, {"level", level}});
}

void AnalyticsSdk::CountedEvent(const std::string& name,
                                const std::map<std::string, std::string>& attributes, int value) {
  Append({{"call", "event"}, {"name", name}, {"attributes", attributes}, {"value", value}});
}

void AnalyticsSdk::UserLevel(int level) { Append({{"call", "user_level"}, {"level", level}}); }
