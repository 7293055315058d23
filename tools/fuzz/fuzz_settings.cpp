// The settings file: any text through the "key = value" rules.

#include <cstddef>
#include <cstdint>

#include "engine/app/settings.h"
#include "engine/base/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (kx::log::SetEcho(false), true);
  (void)quiet;
  kx::Settings settings;
  settings.LoadText({reinterpret_cast<const char*>(data), size}, "fuzz.ini");
  kx::log::Clear();
  return 0;
}
