#pragma once
// What the result screens share: the click lock and sound of their buttons, the rewarded
// video's show sequence, and opening screens that may not be in this build yet.

#include <string>

namespace kx {
class Scene;
}

namespace result_panels {

/// Takes the click lock for 0.4 s; true when it was held (drop the click).
bool Locked();
void Click();
void Send(const char* name);
bool VideoReady();
/// Shows the rewarded video, asks for the next one and tells the reports.
void ShowVideo();
/// A lucky spin panel is active and enabled in the scene.
bool SpinPanelActive(const kx::Scene& scene);
/// The screens the results lead to come one by one: false, with a log line, while no template
/// of the panel class is in this build.
bool HasPanel(const std::string& className);

}  // namespace result_panels
