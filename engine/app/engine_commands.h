#pragma once
// The automation commands every run has: tick, get, call, store, log, find, memory, quit.

namespace kx {

class Automation;
class Scene;
class KeyValueStore;

/// `frameDt` is the length of one ticked frame.
void AddEngineCommands(Automation& automation, Scene& scene, KeyValueStore* store, float frameDt);

}  // namespace kx
