#pragma once
// The automation driver's interface commands:
//   {"cmd":"click","path":"UIRoot/MainPanel_0/Start"}  presses the centre of the object's screen
//     rectangle, releases it on the next frame through the same pointer a mouse uses, and answers
//     what took the click (or why nothing did: hidden, not interactable, covered by another
//     object);
//   {"cmd":"ui"}  the visible interface as a tree (paths, screen rectangles, texts, sprites,
//     interactable and toggle states);
//   {"cmd":"wheel","notches":-1}  turns the mouse wheel over the pointer.

namespace kx {

class Automation;
class Scene;

void AddUiCommands(Automation& automation, Scene& scene, float frameDt);

}  // namespace kx
