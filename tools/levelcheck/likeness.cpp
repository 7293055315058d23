#include "tools/levelcheck/likeness.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int kWallLayer = 9;
constexpr float kSpacing = 0.5f;  // between the points of a wall
constexpr float kNear = 0.5f;     // an item this far from its match counts e^-1
constexpr double kWallWeight = 3;

kx::Vec2 PositionOf(const nlohmann::json& o) {
  const auto it = o.find("position");
  if (it == o.end() || !it->is_array() || it->size() < 2) return {};
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

/// A box of `size` centred at `at`, turned by `degrees`, as points `kSpacing` apart.
void AddBoxPoints(kx::Vec2 at, float degrees, kx::Vec2 size, std::vector<StageItem>& out) {
  const int nx = std::max(1, static_cast<int>(std::lround(size.x / kSpacing)));
  const int ny = std::max(1, static_cast<int>(std::lround(size.y / kSpacing)));
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      const kx::Vec2 local{(i + 0.5f) / nx * size.x - size.x / 2,
                           (j + 0.5f) / ny * size.y - size.y / 2};
      out.push_back({"Wall", at + kx::Rotate(local, degrees)});
    }
  }
}

void AddPart(const nlohmann::json& o, std::vector<StageItem>& out) {
  const std::string name = o.value("name", "");
  if (name.rfind("Frame", 0) == 0) return;
  const kx::Vec2 at = PositionOf(o);
  const auto components = o.value("components", nlohmann::json::array());
  for (const auto& c : components) {
    const std::string type = c.value("type", "");
    if (type.rfind("Element_", 0) == 0) {
      out.push_back({type, at});
      return;
    }
  }
  if (o.value("layer", 0) == kWallLayer) {
    for (const auto& c : components) {
      if (c.value("type", "") != "BoxCollider2D" || !c.contains("size")) continue;
      AddBoxPoints(at, o.value("rotation", 0.0f),
                   {c["size"][0].get<float>(), c["size"][1].get<float>()}, out);
    }
    return;
  }
  // A mover's waypoints: an object of empty children.
  if (components.empty()) {
    for (const auto& p : o.value("children", nlohmann::json::array())) {
      out.push_back({"Path", at + PositionOf(p)});
    }
  }
}

/// How near the items of `a` lie to those of `b`: the sum over a's items of e^-(d/kNear)².
double Nearness(const std::vector<kx::Vec2>& a, const std::vector<kx::Vec2>& b) {
  double sum = 0;
  for (kx::Vec2 p : a) {
    float best = 1e9f;
    for (kx::Vec2 q : b) best = std::min(best, (p - q).LengthSquared());
    sum += std::exp(-best / (kNear * kNear));
  }
  return sum;
}

std::map<std::string, std::vector<kx::Vec2>> ByKind(const std::vector<StageItem>& items,
                                                    int quarterTurns, bool mirrored) {
  std::map<std::string, std::vector<kx::Vec2>> out;
  for (const StageItem& i : items) {
    kx::Vec2 p = mirrored ? kx::Vec2{-i.at.x, i.at.y} : i.at;
    out[i.kind].push_back(kx::Rotate(p, 90.0f * quarterTurns));
  }
  return out;
}

}  // namespace

std::vector<StageItem> ItemsOf(const nlohmann::json& stage) {
  std::vector<StageItem> out;
  for (const auto& child : stage.value("children", nlohmann::json::array())) {
    const std::string name = child.value("name", "");
    if (name == "Ball") out.push_back({"Ball", PositionOf(child)});
    if (name != "Wall") continue;
    for (const auto& part : child.value("children", nlohmann::json::array())) AddPart(part, out);
  }
  return out;
}

double Likeness(const std::vector<StageItem>& a, const std::vector<StageItem>& b) {
  const auto kindsA = ByKind(a, 0, false);
  double best = 0;
  for (int turns = 0; turns < 4; ++turns) {
    for (bool mirrored : {false, true}) {
      const auto kindsB = ByKind(b, turns, mirrored);
      std::set<std::string> kinds;
      for (const auto& [k, _] : kindsA) kinds.insert(k);
      for (const auto& [k, _] : kindsB) kinds.insert(k);
      double sum = 0, weights = 0;
      for (const std::string& k : kinds) {
        const double w = k == "Wall" ? kWallWeight : 1;
        weights += w;
        const auto pa = kindsA.find(k);
        const auto pb = kindsB.find(k);
        if (pa == kindsA.end() || pb == kindsB.end()) continue;
        sum += w * (Nearness(pa->second, pb->second) + Nearness(pb->second, pa->second)) /
               static_cast<double>(pa->second.size() + pb->second.size());
      }
      if (weights > 0) best = std::max(best, sum / weights);
    }
  }
  return best;
}

std::map<int, std::set<int>> AkinNotes(const fs::path& dir) {
  std::map<int, std::set<int>> out;
  std::error_code ec;
  const std::regex function(R"re(def stage(\d+)\(\):\s*"""([\s\S]*?)""")re");
  const std::regex akin(R"([Aa]kin to stage (\d+))");
  const std::regex space(R"(\s+)");
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("chapter", 0) != 0 || entry.path().extension() != ".py") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = text.str();
    for (auto f = std::sregex_iterator(script.begin(), script.end(), function);
         f != std::sregex_iterator(); ++f) {
      const int stage = std::stoi((*f)[1]);
      const std::string doc = std::regex_replace((*f)[2].str(), space, " ");
      for (auto a = std::sregex_iterator(doc.begin(), doc.end(), akin); a != std::sregex_iterator();
           ++a) {
        out[stage].insert(std::stoi((*a)[1]));
      }
    }
  }
  return out;
}
