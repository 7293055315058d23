// Language files: any text through the language file's line rules.

#include <cstddef>
#include <cstdint>

#include "engine/base/log.h"
#include "game/core/localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (kx::log::SetEcho(false), true);
  (void)quiet;
  Localization::ParseLanguageText({reinterpret_cast<const char*>(data), size}, "Language/fuzz");
  kx::log::Clear();
  return 0;
}
