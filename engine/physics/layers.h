#pragma once
// The 32 collision layers: their names and which pairs collide. Loaded from the content
// ("Settings/Layers"); an object's layer is a number, the names are for content and code.

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace kx {

class Layers {
 public:
  static constexpr int kCount = 32;

  /// Layer 0 "Default", the others unnamed; every pair collides.
  Layers();

  /// Reads {"names": {"8": "Ball", ...}, "ignore": [["Ball", "UI"], ...]}: names by number and
  /// the pairs that do not collide (by name or number). Bad entries are logged with `file`
  /// and skipped; returns false when any was bad.
  bool Load(const nlohmann::json& json, std::string_view file);

  /// The layer with that name, or -1.
  int NameToLayer(std::string_view name) const;
  /// The name of a layer ("" when unnamed or out of range).
  const std::string& LayerToName(int layer) const;
  /// Whether colliders on these layers touch; out-of-range layers never do.
  bool Collides(int a, int b) const;
  /// Sets both directions of a pair at once; out-of-range layers are ignored.
  void SetCollides(int a, int b, bool collide);
  /// Bit i set when layer i collides with `layer`.
  std::uint32_t MaskOf(int layer) const;

 private:
  int Parse(const nlohmann::json& entry) const;

  std::array<std::string, kCount> names_;
  std::array<std::uint32_t, kCount> masks_;
};

}  // namespace kx
