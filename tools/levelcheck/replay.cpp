#include "tools/levelcheck/replay.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/resources/json_fields.h"

std::filesystem::path Replay::FileFor(const std::filesystem::path& folder, int stage) {
  char name[32];
  std::snprintf(name, sizeof name, "Level_%02d.json", stage);
  return folder / name;
}

bool Replay::Save(const std::filesystem::path& file) const {
  const nlohmann::json j = {{"stage", stage},
                            {"frameDt", frameDt},
                            {"stepFrames", stepFrames},
                            {"inputs", inputs},
                            {"beam", beam},
                            {"outcome", {{"won", won}, {"stars", stars}, {"frame", frame}}}};
  std::ofstream out(file);
  out << j.dump(2) << '\n';
  return static_cast<bool>(out);
}

std::optional<Replay> Replay::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "no stored solution " + file.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto j = kx::ParseJson(text.str(), error);
  if (!j) return std::nullopt;
  try {
    Replay r;
    r.stage = j->at("stage").get<int>();
    r.frameDt = j->at("frameDt").get<float>();
    r.stepFrames = j->at("stepFrames").get<int>();
    r.inputs = j->at("inputs").get<std::string>();
    r.beam = j->value("beam", 40);
    const auto& o = j->at("outcome");
    r.won = o.at("won").get<bool>();
    r.stars = o.at("stars").get<int>();
    r.frame = o.at("frame").get<long>();
    if (r.stepFrames < 1 || !(r.frameDt > 0) || r.beam < 1 ||
        r.inputs.find_first_not_of("LRN") != std::string::npos) {
      error = file.string() + ": bad frame length, step length or input letters";
      return std::nullopt;
    }
    return r;
  } catch (const nlohmann::json::exception& e) {
    error = file.string() + ": " + e.what();
    return std::nullopt;
  }
}
