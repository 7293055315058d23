#pragma once
// The resource loader over the content folder. A resource path maps to a file:
// "Prefab_Level/Level_01_10/Level_05" → content/Prefab_Level/Level_01_10/Level_05.json.
// A missing resource is logged once; malformed content is logged with its file and place.

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"

namespace kx {

class Template;

class Resources {
 public:
  explicit Resources(std::filesystem::path contentRoot);

  const std::filesystem::path& root() const { return root_; }
  /// The file of a resource path with the given extension (".json", ".png", ...).
  std::filesystem::path FileOf(std::string_view path, std::string_view extension) const;
  bool Exists(std::string_view path, std::string_view extension) const;

  /// A text resource; nullopt (logged once) when missing.
  std::optional<std::string> LoadText(std::string_view path, std::string_view extension = "");
  /// A JSON resource; nullopt when missing or malformed (logged with file and place).
  std::optional<nlohmann::json> LoadJson(std::string_view path);
  /// An object template, cached for the run; null when missing or malformed.
  std::shared_ptr<const Template> LoadTemplate(std::string_view path);
  /// Puts `changed` in the cache in place of the template of its path: later loads and
  /// instances get it (a template changed at run time).
  void ReplaceTemplate(std::shared_ptr<const Template> changed);
  /// Every template in a folder (not its subfolders), ordered by file name.
  std::vector<std::shared_ptr<const Template>> LoadTemplates(std::string_view folder);
  /// Fills a configuration asset's declared fields; fields left out keep their defaults.
  bool LoadConfig(std::string_view path, Reflectable& config);
  /// The same from JSON already parsed; `file` names it in the log lines.
  bool ReadConfig(const nlohmann::json& json, const std::string& file, Reflectable& config);
  /// Resource paths of the files with `extension` in a folder, ordered by name.
  std::vector<std::string> List(std::string_view folder, std::string_view extension) const;

 private:
  void ReportMissing(const std::string& what);
  /// The template of a file as built from it (never one replaced at run time); `height` is
  /// how deep its bases and prefabs nest.
  std::shared_ptr<const Template> Build(const std::string& path, int depth, int& height);
  std::shared_ptr<const Template> BuildFromFile(const std::string& path, int depth, int& height);
  /// Replaces every object that names a "prefab" by that template with the object's changes;
  /// `height` grows to cover the prefabs' nesting.
  bool ExpandPrefabs(nlohmann::json& node, const std::string& file, int depth, int& height);

  struct Built {
    std::shared_ptr<const Template> built;
    int height;
  };

  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates_;
  std::map<std::string, Built, std::less<>> built_;
  std::set<std::string> reportedMissing_;
};

}  // namespace kx
