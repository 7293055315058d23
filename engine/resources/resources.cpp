#include "engine/resources/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/base/log.h"
#include "engine/resources/json_fields.h"
#include "engine/resources/template.h"

namespace kx {

namespace {
constexpr int kMaxBaseDepth = 8;
}

Resources::Resources(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

std::filesystem::path Resources::FileOf(std::string_view path, std::string_view extension) const {
  return root_ / (std::string(path) + std::string(extension));
}

bool Resources::Exists(std::string_view path, std::string_view extension) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(FileOf(path, extension), ec);
}

void Resources::ReportMissing(const std::string& what) {
  if (reportedMissing_.insert(what).second) log::Error("missing resource: " + what);
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string_view extension) {
  const std::filesystem::path file = FileOf(path, extension);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ReportMissing(file.string());
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) {
  auto text = LoadText(path, ".json");
  if (!text) return std::nullopt;
  std::string error;
  auto json = ParseJson(*text, error);
  if (!json) log::Error(FileOf(path, ".json").string() + ": " + error);
  return json;
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  int height = 0;
  auto t = Build(std::string(path), 0, height);
  if (t) templates_.emplace(std::string(path), t);
  return t;
}

std::shared_ptr<const Template> Resources::Build(const std::string& path, int depth, int& height) {
  // A file is parsed once however many templates name it; a build that would now nest too
  // deep goes the long way, to fail as it always has.
  if (auto it = built_.find(path);
      it != built_.end() && depth + it->second.height <= kMaxBaseDepth) {
    height = it->second.height;
    return it->second.built;
  }
  std::shared_ptr<const Template> built = BuildFromFile(path, depth, height);
  if (built) built_.insert_or_assign(path, Built{built, height});
  return built;
}

std::shared_ptr<const Template> Resources::BuildFromFile(const std::string& path, int depth,
                                                         int& height) {
  height = 0;
  auto json = LoadJson(path);
  if (!json) return nullptr;
  const std::string file = FileOf(path, ".json").string();
  if (!json->is_object()) {
    log::Error(file + ": a template must be a JSON object");
    return nullptr;
  }
  if (auto base = json->find("base"); base != json->end()) {
    if (!base->is_string()) {
      log::Error(file + ": 'base' must be a resource path");
      return nullptr;
    }
    if (depth >= kMaxBaseDepth) {
      log::Error(file + ": base templates nest deeper than " + std::to_string(kMaxBaseDepth) +
                 " (a cycle?)");
      return nullptr;
    }
    int baseHeight = 0;
    auto baseTemplate = Build(base->get<std::string>(), depth + 1, baseHeight);
    if (!baseTemplate) {
      log::Error(file + ": its base template " + base->dump() + " could not be loaded");
      return nullptr;
    }
    height = baseHeight + 1;
    nlohmann::json tree = ApplyOverrides(baseTemplate->tree(), *json, file);
    if (!ExpandPrefabs(tree, file, depth, height)) return nullptr;
    return std::make_shared<Template>(path, std::move(tree));
  }
  if (!ExpandPrefabs(*json, file, depth, height)) return nullptr;
  return std::make_shared<Template>(path, std::move(*json));
}

bool Resources::ExpandPrefabs(nlohmann::json& node, const std::string& file, int depth,
                              int& height) {
  if (!node.is_object()) return true;
  if (auto prefab = node.find("prefab"); prefab != node.end()) {
    if (!prefab->is_string() || depth >= kMaxBaseDepth) {
      log::Error(file + ": 'prefab' must be a resource path, nested at most " +
                 std::to_string(kMaxBaseDepth) + " deep");
      return false;
    }
    int sourceHeight = 0;
    auto source = Build(prefab->get<std::string>(), depth + 1, sourceHeight);
    if (!source) {
      log::Error(file + ": its prefab " + prefab->dump() + " could not be loaded");
      return false;
    }
    height = std::max(height, sourceHeight + 1);
    node = ApplyPrefab(source->tree(), node, file);
  }
  if (auto children = node.find("children"); children != node.end() && children->is_array()) {
    for (nlohmann::json& child : *children) {
      if (!ExpandPrefabs(child, file, depth, height)) return false;
    }
  }
  return true;
}

void Resources::ReplaceTemplate(std::shared_ptr<const Template> changed) {
  if (!changed) return;
  const std::string path = changed->path();
  templates_.insert_or_assign(path, std::move(changed));
}

std::vector<std::shared_ptr<const Template>> Resources::LoadTemplates(std::string_view folder) {
  std::vector<std::shared_ptr<const Template>> out;
  for (const std::string& path : List(folder, ".json")) {
    if (auto t = LoadTemplate(path)) out.push_back(std::move(t));
  }
  return out;
}

bool Resources::LoadConfig(std::string_view path, Reflectable& config) {
  auto json = LoadJson(path);
  return json && ReadConfig(*json, FileOf(path, ".json").string(), config);
}

bool Resources::ReadConfig(const nlohmann::json& json, const std::string& file,
                           Reflectable& config) {
  if (!json.is_object()) {
    // Otherwise every field would silently keep its default.
    log::Error(file + ": a configuration asset must be a JSON object");
    return false;
  }
  JsonReadContext context{file, nullptr, this};
  JsonReader reader(json, context);
  config.VisitFields(reader);
  for (const std::string& key : reader.UnusedKeys()) {
    log::Warning(file + ": unknown field '" + key + "'");
  }
  return !reader.failed();
}

std::vector<std::string> Resources::List(std::string_view folder,
                                         std::string_view extension) const {
  std::vector<std::string> out;
  std::error_code ec;
  const std::filesystem::path dir = root_ / std::string(folder);
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
    out.push_back(std::string(folder) + "/" + entry.path().stem().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace kx
