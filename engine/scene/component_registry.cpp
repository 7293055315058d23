#include "engine/scene/component_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "engine/scene/component.h"

namespace kx {
namespace {

struct Tables {
  std::vector<ComponentRegistry::Entry> entries;
  std::map<std::type_index, std::string> unregisteredNames;
};

Tables& tables() {
  static Tables t;
  return t;
}

}  // namespace

void ComponentRegistry::Add(Entry entry) {
  auto& entries = tables().entries;
  for (auto& e : entries) {
    if (e.type == entry.type || e.name == entry.name) {
      e = std::move(entry);  // registering twice (tests do) keeps one entry
      return;
    }
  }
  entries.push_back(std::move(entry));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
  for (const auto& e : tables().entries) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type) {
  for (const auto& e : tables().entries) {
    if (e.type == type) return &e;
  }
  return nullptr;
}

std::string_view ComponentRegistry::NameOf(const Component& c) {
  return NameOf(std::type_index(typeid(c)));
}

std::string_view ComponentRegistry::NameOf(std::type_index type) {
  if (const Entry* e = Find(type)) return e->name;
  auto& names = tables().unregisteredNames;
  auto it = names.find(type);
  if (it == names.end()) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    it = names.emplace(type, std::move(name)).first;
  }
  return it->second;
}

}  // namespace kx
