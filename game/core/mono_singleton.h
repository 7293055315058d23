#pragma once
// Base of every scene service: `T::Instance()` finds the one active component of type T and
// caches it; a second one that becomes active destroys its own object.

#include <string>
#include <typeindex>

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"

template <class T>
class MonoSingleton : public kx::Component {
 public:
  /// The registered instance, looked up in the scene while the cache is empty; none (with
  /// the error line "<Type>is nothing", on every such access) when there is no active one.
  static T* Instance() {
    if (T* cached = instance.get()) return cached;
    kx::Scene* scene = kx::Scene::Current();
    T* found = scene ? scene->FindObjectOfType<T>() : nullptr;
    instance = found;
    if (!found) {
      kx::log::Error(std::string(kx::ComponentRegistry::NameOf(std::type_index(typeid(T)))) +
                     "is nothing");
    }
    return found;
  }

  /// The registered instance if it is still alive, without a lookup or a log line: for
  /// teardown, where the service may have gone first.
  static T* LiveInstance() { return instance.get(); }

  /// Runs on every activation after the duplicate check; no service overrides it.
  virtual void Resume() {}

  void OnActivate() override {
    CheckInstance();
    Resume();
  }
  void OnDeactivate() override { instance.reset(); }
  void OnDestroy() override { instance.reset(); }

 protected:
  /// True when this is the registered instance; otherwise destroys this object.
  bool CheckInstance() {
    if (static_cast<kx::Component*>(Instance()) == this) return true;
    scene().Destroy(gameObject());
    return false;
  }

 private:
  static inline kx::Handle<T> instance;
};
