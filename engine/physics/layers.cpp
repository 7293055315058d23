/*
 * Keeps a symmetric 32 by 32 collision table as one bit mask per layer, next to a table of names,
 * and fills both from JSON. Load reads the names before the ignored pairs, because Parse looks up
 * a pair's names in the table just filled. SetCollides writes both masks of a pair, so Collides
 * needs to read just one.
 */
#include "engine/physics/layers.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace kx {

namespace {
bool InRange(int layer) { return layer >= 0 && layer < Layers::kCount; }
}  // namespace

Layers::Layers() {
  names_[0] = "Default";
  masks_.fill(0xffffffffu);
}

// Accepts a JSON integer or a layer name. Anything else gives -1, including a number written with
// a fraction such as 8.0.
int Layers::Parse(const nlohmann::json& entry) const {
  if (entry.is_number_integer()) {
    const int layer = entry.get<int>();
    return InRange(layer) ? layer : -1;
  }
  if (entry.is_string()) return NameToLayer(entry.get_ref<const std::string&>());
  return -1;
}

// Works on top of the present state: layers not mentioned keep their names and masks, and a bad
// entry does not undo good ones.
bool Layers::Load(const nlohmann::json& json, std::string_view file) {
  const std::string where(file);
  if (!json.is_object()) {
    log::Error(where + ": the layer settings must be a JSON object");
    return false;
  }
  bool ok = true;
  if (auto names = json.find("names"); names != json.end()) {
    if (!names->is_object()) {
      log::Error(where + ": 'names' maps layer numbers to names");
      ok = false;
    } else {
      for (auto it = names->begin(); it != names->end(); ++it) {
        int layer = -1;
        const std::string& key = it.key();
        auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), layer);
        // The whole key must be digits in range: "8" passes, "8a" stops before its end, and "32"
        // parses but is no layer.
        if (ec != std::errc() || p != key.data() + key.size() || !InRange(layer) ||
            !it->is_string()) {
          log::Error(where + ": names: '" + key +
                     "' is not a layer number from 0 to 31 with a name");
          ok = false;
          continue;
        }
        names_[static_cast<std::size_t>(layer)] = it->get<std::string>();
      }
    }
  }
  if (auto ignore = json.find("ignore"); ignore != json.end()) {
    if (!ignore->is_array()) {
      log::Error(where + ": 'ignore' is a list of layer pairs");
      return false;
    }
    for (const auto& pair : *ignore) {
      const int a = pair.is_array() && pair.size() == 2 ? Parse(pair[0]) : -1;
      const int b = pair.is_array() && pair.size() == 2 ? Parse(pair[1]) : -1;
      if (a < 0 || b < 0) {
        log::Error(where + ": ignore: " + pair.dump() + " does not name two layers");
        ok = false;
        continue;
      }
      SetCollides(a, b, false);
    }
  }
  return ok;
}

int Layers::NameToLayer(std::string_view name) const {
  // Unnamed layers store an empty name, so an empty query would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    if (names_[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

const std::string& Layers::LayerToName(int layer) const {
  static const std::string kNone;
  return InRange(layer) ? names_[static_cast<std::size_t>(layer)] : kNone;
}

bool Layers::Collides(int a, int b) const {
  if (!InRange(a) || !InRange(b)) return false;
  return (masks_[static_cast<std::size_t>(a)] >> b) & 1u;
}

// Clearing the pair 8 and 5 drops bit 5 of mask 8 and bit 8 of mask 5. With a equal to b, both
// writes hit the same bit.
void Layers::SetCollides(int a, int b, bool collide) {
  if (!InRange(a) || !InRange(b)) return;
  auto& ma = masks_[static_cast<std::size_t>(a)];
  auto& mb = masks_[static_cast<std::size_t>(b)];
  if (collide) {
    ma |= 1u << b;
    mb |= 1u << a;
  } else {
    ma &= ~(1u << b);
    mb &= ~(1u << a);
  }
}

std::uint32_t Layers::MaskOf(int layer) const {
  return InRange(layer) ? masks_[static_cast<std::size_t>(layer)] : 0u;
}

}  // namespace kx
