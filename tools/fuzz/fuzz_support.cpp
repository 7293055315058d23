#include "tools/fuzz/fuzz_support.h"

#include <unistd.h>

#include <fstream>

#include "engine/base/log.h"

namespace kxfuzz {

const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("kx_fuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::filesystem::path WriteScratch(const std::filesystem::path& relative, std::string_view data) {
  const std::filesystem::path file = Scratch() / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(data.data(), data.size());
  return file;
}

GameSession& Game() {
  static std::unique_ptr<GameSession> session = [] {
    kx::log::SetEcho(false);
    BootOptions options;
    options.contentDir = KX_DEFAULT_CONTENT_DIR;
    options.dataDir = Scratch() / "data";
    auto s = std::make_unique<GameSession>(std::move(options));
    s->Boot();
    s->RunFrame(1.0f / 60.0f);
    return s;
  }();
  return *session;
}

}  // namespace kxfuzz
