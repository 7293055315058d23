#pragma once
// The automation driver's input commands:
//   {"cmd":"pointer","state":"down"|"held"|"up"|"none","x":PX,"y":PY}
//   {"cmd":"key","name":"back"|"shift","state":"down"|"up"}
// Positions are screen pixels (origin bottom left); they take effect at the next frame.

namespace kx {

class Automation;
class Input;

void AddInputCommands(Automation& automation, Input& input);

}  // namespace kx
