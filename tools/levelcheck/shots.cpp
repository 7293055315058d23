#include "tools/levelcheck/shots.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/app/window.h"
#include "game/boot/game_session.h"

namespace {

constexpr int kTileW = 270, kTileH = 480;  // a quarter of the 1080 × 1920 picture
constexpr int kColumns = 6, kTiles = 12, kGap = 6;

/// Twelve tiles, each drawn by `pose` (which gets the tile's index) and the game's painter.
bool Sheet(StageRun& run, const std::filesystem::path& out, std::string& error,
           const std::function<void(int)>& pose) {
  GameSession& session = run.session();
  kx::OffscreenCanvas canvas;
  if (!canvas.Open(kTileW * 2, kTileH * 2, *session.scene().Get<kx::Resources>(),
                   &session.options().settings, error)) {
    return false;
  }
  const int rows = (kTiles + kColumns - 1) / kColumns;
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> sheet(
      SDL_CreateRGBSurfaceWithFormat(0, kColumns * (kTileW + kGap) + kGap,
                                     rows * (kTileH + kGap) + kGap, 32, SDL_PIXELFORMAT_RGBA32),
      SDL_FreeSurface);
  if (!sheet) {
    error = SDL_GetError();
    return false;
  }
  SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 40, 40, 48, 255));
  const std::filesystem::path scratch = out.string() + ".tile.png";
  for (int i = 0; i < kTiles; ++i) {
    pose(i);
    if (!canvas.Screenshot(session.scene(), scratch.string(), error)) return false;
    SDL_Rect to{kGap + (i % kColumns) * (kTileW + kGap), kGap + (i / kColumns) * (kTileH + kGap),
                kTileW, kTileH};
    SDL_BlitScaled(canvas.surface(), nullptr, sheet.get(), &to);
  }
  std::filesystem::remove(scratch);
  if (IMG_SavePNG(sheet.get(), out.c_str()) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace

bool ShotsOfAngles(const Paths& paths, int stage, const std::filesystem::path& out, float& reach,
                   std::string& error) {
  StageRun run(paths.content, paths.scratch, stage, 1.0f / 60.0f);
  if (!run.ok()) {
    error = "the stage could not be started";
    return false;
  }
  run.Step(Hold::None, 1);  // first ticks: skins, sprites
  reach = 0;
  return Sheet(run, out, error, [&](int i) {
    run.PoseForPicture(-30.0f * static_cast<float>(i));
    reach = std::max(reach, run.Reach());
  });
}

bool ShotsOfReplay(const Paths& paths, const Replay& replay, const std::filesystem::path& out,
                   std::string& error) {
  StageRun run(paths.content, paths.scratch, replay.stage, replay.frameDt);
  if (!run.ok()) {
    error = "the stage could not be started";
    return false;
  }
  const std::size_t steps = replay.inputs.size();
  std::size_t done = 0;
  return Sheet(run, out, error, [&](int i) {
    // Tile i shows the play after (i / 11) of the steps.
    const std::size_t until = steps * static_cast<std::size_t>(i) / (kTiles - 1);
    for (; done < until && done < steps; ++done) {
      run.Step(static_cast<Hold>(replay.inputs[done]), replay.stepFrames);
    }
  });
}
