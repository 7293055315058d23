#pragma once
// Test helpers for the engine core: a component that writes every hook it sees into one
// journal ("tag.hook"), so tests can assert the order of a frame the way it is written down.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"

namespace kxtest {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}
inline void Note(std::string line) { Journal().push_back(std::move(line)); }
/// Journal lines that end with `.hook`, to look at one phase alone.
inline std::vector<std::string> JournalOf(const std::string& hook) {
  std::vector<std::string> out;
  for (const std::string& line : Journal()) {
    if (line.size() > hook.size() && line.ends_with("." + hook)) out.push_back(line);
  }
  return out;
}

/// While set, probes note hooks but run no actions: fixtures set it in TearDown, since
/// actions capture test locals and the scene's shutdown hooks run after the test body.
inline bool& ActionsOff() {
  static bool off = false;
  return off;
}

/// Probes alive in memory; tells freed from merely marked.
inline int& LiveProbes() {
  static int live = 0;
  return live;
}

class Probe : public kx::Component {
 public:
  explicit Probe(std::string tag_ = "probe") : tag(std::move(tag_)) { ++LiveProbes(); }
  ~Probe() override { --LiveProbes(); }

  std::string tag = "probe";
  kx::Handle<kx::GameObject> peer;
  /// Runs right after a hook is noted, with the hook's name; tests act from inside hooks here.
  std::function<void(Probe&, const std::string&)> action;

  void VisitFields(kx::FieldVisitor& v) override {
    v("tag", tag);
    v("peer", peer);
  }

  // OnCreate notes the peer too: references must be set before any hook runs.
  void OnCreate() override { Hook(peer ? "create:" + peer->name() : "create"); }
  void OnActivate() override { Hook("activate"); }
  void OnFirstTick() override { Hook("first"); }
  void OnPhysicsStep() override { Hook("physics"); }
  void OnTick() override { Hook("tick"); }
  void OnDeactivate() override { Hook("deactivate"); }
  void OnDestroy() override { Hook("destroy"); }

 private:
  void Hook(const std::string& hook) {
    Note(tag + "." + hook);
    if (action && !ActionsOff()) action(*this, hook);
  }
};

template <int Order>
class OrderedProbe : public Probe {
 public:
  using Probe::Probe;
  int ExecutionOrder() const override { return Order; }
};

/// A component with no hooks, for scene queries.
class Marker : public kx::Component {};

/// Notes the scene-system hooks as "system.begin", "system.step", "system.late".
class RecordingSystem : public kx::SceneSystem {
 public:
  void BeginFrame(float) override { Note("system.begin"); }
  void Step(float) override { Note("system.step"); }
  void AfterSequences(float) override { Note("system.late"); }
};

/// A probe on a new object, tagged like the object.
inline Probe& AddProbe(kx::Scene& scene, const std::string& name, kx::Transform* parent = nullptr) {
  return scene.CreateObject(name, parent).AddComponent<Probe>(name);
}

inline void RegisterTestComponents() {
  kx::ComponentRegistry::Add<Probe>("TestProbe");
  kx::ComponentRegistry::Add<Marker>("TestMarker");
}

/// A scene with an empty journal and probe actions on for the test body; off again before
/// the scene's shutdown hooks run.
class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestComponents();
    Journal().clear();
    ActionsOff() = false;
  }
  void TearDown() override { ActionsOff() = true; }
  kx::Scene scene;
};

}  // namespace kxtest
