// korvalix: the command line, the boot and the loop.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/app/automation.h"
#include "engine/app/engine_commands.h"
#include "engine/base/log.h"
#include "engine/storage/data_dir.h"
#include "game/core/automation_commands.h"
#include "game/core/game_session.h"

namespace {

struct CommandLine {
  BootOptions boot;
  bool automation = false;
  float frameDt = 1.0f / 60.0f;
  long frames = 600;
};

void Usage() {
  std::fprintf(stderr,
               "usage: korvalix [--headless] [--automation] [--data-dir DIR] [--content DIR]\n"
               "                [--seed N] [--frame-dt S] [--frames N] [--screen WxH]\n"
               "                [--language en|zh_hant] [--settings FILE]\n");
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

bool ParseScreen(std::string_view text, int& w, int& h) {
  const auto x = text.find('x');
  return x != std::string_view::npos && ParseNumber(text.substr(0, x), w) &&
         ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0;
}

bool Parse(int argc, char** argv, CommandLine& cl) {
  std::string dataDir, settingsFile;
  cl.boot.contentDir = KX_DEFAULT_CONTENT_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::string_view { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--headless") cl.boot.headless = true;
    else if (arg == "--automation") cl.automation = true;
    else if (arg == "--data-dir") dataDir = value();
    else if (arg == "--content") cl.boot.contentDir = std::string(value());
    else if (arg == "--settings") settingsFile = value();
    else if (arg == "--language") cl.boot.settings.Set("language", std::string(value()));
    else if (arg == "--seed") {
      if (!ParseNumber(value(), cl.boot.seed)) return false;
    } else if (arg == "--frame-dt") {
      const std::string v(value());
      char* end = nullptr;
      cl.frameDt = std::strtof(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(cl.frameDt > 0 && cl.frameDt <= 1)) return false;
    } else if (arg == "--frames") {
      if (!ParseNumber(value(), cl.frames)) return false;
    } else if (arg == "--screen") {
      if (!ParseScreen(value(), cl.boot.screenWidth, cl.boot.screenHeight)) return false;
    } else {
      std::fprintf(stderr, "korvalix: unknown argument %s\n", argv[i]);
      return false;
    }
  }
  cl.boot.dataDir = kx::DefaultDataDir(dataDir);
  if (!settingsFile.empty()) cl.boot.settings.LoadFile(settingsFile);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine cl;
  if (!Parse(argc, argv, cl)) {
    Usage();
    return 2;
  }
  GameSession session(cl.boot);
  if (!session.Boot()) return 1;

  if (cl.automation) {
    kx::Automation automation;
    kx::AddEngineCommands(automation, session.scene(), &session.store(), cl.frameDt);
    AddGameCommands(automation, session);
    return automation.Run(std::cin, std::cout);
  }
  for (long i = 0; i < cl.frames; ++i) session.RunFrame(cl.frameDt);
  return 0;
}
