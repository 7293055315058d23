// Every handler a shipped template names by text resolves to a registered class and one of its
// operations, with an argument it takes: a typo fails here instead of when a player presses
// the button.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ui/ui_event.h"
#include "game/boot/register_components.h"

namespace gametest {
namespace {

using nlohmann::json;

// Every handler list of a widget under `node`, as "file: object: method -> why".
void Collect(const json& node, const std::string& where, std::vector<std::string>& problems,
             int& seen) {
  if (node.is_array()) {
    for (const json& child : node) Collect(child, where, problems, seen);
    return;
  }
  if (!node.is_object()) return;
  const std::string here = node.contains("name") && node["name"].is_string()
                               ? where + "/" + node["name"].get<std::string>()
                               : where;
  for (const char* key : {"onClick", "onValueChanged"}) {
    if (!node.contains(key) || !node[key].is_array()) continue;
    for (const json& entry : node[key]) {
      kx::UICall call;
      call.method = entry.value("method", "");
      call.argument = entry.value("argument", "");
      ++seen;
      const std::string why = kx::UnresolvedCall(call);
      if (!why.empty()) problems.push_back(here + ": \"" + call.method + "\" " + why);
    }
  }
  for (const auto& [key, value] : node.items()) Collect(value, here, problems, seen);
}

TEST(ContentBindings, EveryTemplateHandlerResolves) {
  RegisterGameComponents();
  std::vector<std::string> problems;
  int seen = 0;
  for (const char* folder : {"UI", "Scene", "Prefab_Level"}) {
    for (const auto& file : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(KX_CONTENT_DIR) / folder)) {
      if (file.path().extension() != ".json") continue;
      std::ifstream in(file.path());
      const json tree = json::parse(in, nullptr, /*allow_exceptions=*/false);
      ASSERT_FALSE(tree.is_discarded()) << file.path();
      Collect(tree, file.path().filename().string(), problems, seen);
    }
  }
  EXPECT_GT(seen, 40) << "the shipped panels wire their buttons by name";
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

struct CallCase {
  const char* method;
  const char* argument;
  const char* why;  // a part of the answer; empty when the call resolves
};

class UnresolvedCalls : public ::testing::TestWithParam<CallCase> {};

TEST_P(UnresolvedCalls, SayWhy) {
  RegisterGameComponents();
  kx::UICall call;
  call.method = GetParam().method;
  call.argument = GetParam().argument;
  const std::string why = kx::UnresolvedCall(call);
  if (std::string(GetParam().why).empty()) {
    EXPECT_EQ(why, "");
  } else {
    EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, UnresolvedCalls,
    ::testing::Values(CallCase{"MainPanel.OnClickStart", "", ""},
                      CallCase{"MainPanel.OnClickStrat", "", "no operation OnClickStrat"},
                      CallCase{"MainPanl.OnClickStart", "", "no component class MainPanl"},
                      CallCase{"OnClickStart", "", "not Class.Operation"},
                      CallCase{"SkinPanel.SetToggleDefault", "3", ""},
                      CallCase{"SkinPanel.SetToggleDefault", "three", "takes no argument"}));

}  // namespace
}  // namespace gametest
