#pragma once
// Component classes by name, so that templates can create them and the automation driver can
// find them. Each library lists its classes once (RegisterEngineComponents, and the game's own
// list).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace kx {

class Component;

class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> make;
    /// The service's registered instance (for singletons), or the first active one.
    std::function<Component*()> instance;
  };

  template <class T>
  static void Add(std::string name) {
    Add(Entry{std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); },
              nullptr});
  }
  template <class T>
  static void AddWithInstance(std::string name, std::function<Component*()> instance) {
    Add(Entry{std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); },
              std::move(instance)});
  }
  static void Add(Entry entry);

  static const Entry* Find(std::string_view name);
  static const Entry* Find(std::type_index type);
  /// The registered name of `c`'s class, or its compiler name when it is not registered.
  static std::string_view NameOf(const Component& c);
  static std::string_view NameOf(std::type_index type);
};

}  // namespace kx
