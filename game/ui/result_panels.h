#pragma once
// What the result screens share: the rewarded video's show sequence and the messages around it.

namespace kx {
class Scene;
}

namespace result_panels {

bool VideoReady();
/// Shows the rewarded video, asks for the next one and tells the reports.
void ShowVideo();
/// A lucky spin panel is active and enabled in the scene.
bool SpinPanelActive(const kx::Scene& scene);

}  // namespace result_panels
