#include "engine/render/sprite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

#include "engine/base/log.h"
#include "engine/resources/resources.h"

namespace kx {

namespace {
// The size from a PNG's IHDR chunk, which every PNG starts with: the 8-byte signature, the
// chunk length and type, then width and height as big-endian 32-bit numbers.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return false;
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
  auto be32 = [&](std::size_t at) {
    return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
           (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
  };
  const std::uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}
}  // namespace

const std::string& Sprite::path() const {
  static const std::string kNone;
  return asset_ ? asset_->path : kNone;
}

SpriteLibrary::SpriteLibrary(Resources& resources, float pixelsPerUnit)
    : resources_(resources), pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {}

Sprite SpriteLibrary::Load(std::string_view path) {
  if (path.empty()) return {};
  if (auto it = cache_.find(path); it != cache_.end()) return it->second;

  Sprite sprite;
  const std::filesystem::path file = resources_.FileOf(path, ".png");
  if (!resources_.Exists(path, ".png")) {
    log::Error("missing resource: " + file.string());
  } else {
    auto asset = std::make_shared<SpriteAsset>();
    if (ReadPngSize(file, asset->pixelWidth, asset->pixelHeight)) {
      asset->path = std::string(path);
      asset->size = {static_cast<float>(asset->pixelWidth) / pixelsPerUnit_,
                     static_cast<float>(asset->pixelHeight) / pixelsPerUnit_};
      sprite = Sprite(std::move(asset));
    } else {
      log::Error(file.string() + ": not a PNG image");
    }
  }
  cache_.emplace(std::string(path), sprite);
  return sprite;
}

}  // namespace kx
