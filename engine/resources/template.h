#pragma once
// Object templates and instantiation.
//
// A template is a JSON object tree:
//   { "name": "Level_01", "layer": 0, "active": true,
//     "position": [0, 0, 0], "rotation": 0, "scale": [1, 1, 1],
//     "components": [ { "type": "MainWallController", "enabled": true, "<field>": ... } ],
//   (a field itself named "type" or "enabled" is written "$type", "$enabled")
//     "children": [ ... ] }
// Reference fields name their target by path from the template root ("." is the root,
// "Wall/Goal" a descendant). A template may start from a base template and override parts
// of it: { "base": "UI/MainPanel", "name": "MainPanel_1",
//          "overrides": { "Bg": { "active": false, "components": { "Image": { "color": ... } } } }
//          }

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace kx {

class GameObject;
class Scene;
class Transform;

class Template {
 public:
  Template(std::string path, nlohmann::json tree)
      : path_(std::move(path)), tree_(std::move(tree)) {}

  /// The resource path it was loaded from.
  const std::string& path() const { return path_; }
  /// The root object's name.
  std::string name() const {
    auto it = tree_.find("name");
    return it != tree_.end() && it->is_string() ? it->get<std::string>() : std::string();
  }
  /// The object tree, with its base template and overrides already applied.
  const nlohmann::json& tree() const { return tree_; }

 private:
  std::string path_;
  nlohmann::json tree_;
};

/// Applies a template's overrides to the tree of its base; the result names no base.
/// `"replace": {"Skin_0/": "Skin_1/"}` first replaces texts throughout the base (a theme
/// variant's sprite folder). Problems are logged with `file`.
nlohmann::json ApplyOverrides(nlohmann::json base, const nlohmann::json& variant,
                              const std::string& file);
/// An object of a template made from another template (a widget used in many panels):
///   { "prefab": "UI/Widget/PillButton", "name": "Start",
///     "components": { "RectTransform": { "anchoredPosition": [0, -300] } },
///     "overrides": { "Label": { "components": { "Label": { "text": "Start" } } } } }
/// The node's own keys change the prefab's root (components by type, children added).
nlohmann::json ApplyPrefab(nlohmann::json prefab, const nlohmann::json& node,
                           const std::string& file);

/// A new object tree from a template, under `parent` (or at the root). Every field is set
/// before any hook runs; then OnCreate and OnActivate run, parents first. Never null for a
/// well-formed template; malformed parts are logged and skipped.
GameObject* Instantiate(Scene& scene, const Template& source, Transform* parent = nullptr);
/// A copy of a live object's current state. References into the copied subtree point at the
/// copy; references outside it point where the original's do.
GameObject* Instantiate(Scene& scene, GameObject& original, Transform* parent = nullptr);

}  // namespace kx
