#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it: one per
// test (or per fixture), for the engine's and the game's tests alike.

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace kxtest {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    do {
      path_ = base / ("korvalix-test-" + std::to_string(rd()) + std::to_string(rd()));
    } while (std::filesystem::exists(path_));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// `name` inside the folder.
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace kxtest
