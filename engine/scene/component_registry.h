#pragma once
// Component classes by name, so that templates can create them and the automation driver can
// find them. Each library lists its classes once (RegisterEngineComponents, and the game's own
// list).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace kx {

class Component;

/// Whether T leaves the physics-step or the frame-tick hook as the base class has it (empty):
/// the scene then leaves its components out of that phase. An override the check cannot see
/// (one that is not public) counts as an override.
template <class T>
constexpr bool kKeepsBasePhysicsStep = requires {
  requires std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>;
};
template <class T>
constexpr bool kKeepsBaseTick = requires {
  requires std::is_same_v<decltype(&T::OnTick), void (Component::*)()>;
};

class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> make;
    /// The service's registered instance (for singletons), or the first active one.
    std::function<Component*()> instance;
    /// The class has its own physics-step or frame-tick hook.
    bool physicsStep = true;
    bool tick = true;
  };

  template <class T>
  static void Add(std::string name) {
    AddWithInstance<T>(std::move(name), nullptr);
  }
  template <class T>
  static void AddWithInstance(std::string name, std::function<Component*()> instance) {
    Add(Entry{std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); },
              std::move(instance), !kKeepsBasePhysicsStep<T>, !kKeepsBaseTick<T>});
  }
  static void Add(Entry entry);

  static const Entry* Find(std::string_view name);
  static const Entry* Find(std::type_index type);
  /// The registered name of `c`'s class, or its compiler name when it is not registered.
  static std::string_view NameOf(const Component& c);
  static std::string_view NameOf(std::type_index type);
};

}  // namespace kx
