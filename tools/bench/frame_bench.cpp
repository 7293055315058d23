// Frame cost of a stage: the simulation of a frame, and drawing it in the window (with
// --window, under a display) or off screen. Holds the left half for the whole run so the
// stage keeps turning.
//
//   frame_bench [--stage N] [--frames N] [--window]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/app/frame_stats.h"
#include "engine/app/window.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "game/boot/game_session.h"

int main(int argc, char** argv) {
  int stage = 1, frames = 600;
  bool inWindow = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--stage" && i + 1 < argc)
      stage = std::atoi(argv[++i]);
    else if (a == "--frames" && i + 1 < argc)
      frames = std::atoi(argv[++i]);
    else if (a == "--window")
      inWindow = true;
  }
  kx::log::SetEcho(false);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "kx_frame_bench";
  BootOptions options;
  options.contentDir = KX_DEFAULT_CONTENT_DIR;
  options.dataDir = data;
  options.headless = !inWindow;
  GameSession session(options);
  session.store().DeleteAll();
  if (!session.Boot()) return 1;
  session.StartStageDirectly(stage);

  kx::PictureLoader pictures;
  kx::GameWindow window;
  kx::OffscreenCanvas canvas;
  std::string error, warning;
  kx::Resources& resources = *session.scene().Get<kx::Resources>();
  if (inWindow ? !window.StartVideo(error) || !window.Open(540, 960, error, warning)
               : !canvas.Open(1080, 1920, resources, nullptr, error)) {
    std::fprintf(stderr, "frame_bench: cannot draw: %s\n", error.c_str());
    return 1;
  }
  if (inWindow) window.StartPainting(resources, pictures, nullptr);
  kx::ScenePainter& painter = inWindow ? window.painter() : canvas.painter();
  session.input().SetPointer(kx::Input::PointerState::Down, kx::Vec2{200, 960});

  std::vector<double> simulate, draw;
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < frames; ++i) {
    const auto t0 = Clock::now();
    session.RunFrame(1.0f / 60.0f);
    const auto t1 = Clock::now();
    if (inWindow) {
      window.Poll();
      window.Present(session.scene());
    } else {
      painter.Paint(session.scene());
    }
    const auto t2 = Clock::now();
    simulate.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    draw.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  std::printf("stage %d, %d frames, %s\n", stage, frames,
              inWindow ? "window (vsync unless SDL_RENDER_VSYNC=0)" : "off screen (software)");
  std::printf("simulate: median %.0f us, p95 %.0f us\n", kx::Percentile(simulate, 0.5),
              kx::Percentile(simulate, 0.95));
  std::printf("draw:     median %.0f us, p95 %.0f us\n", kx::Percentile(draw, 0.5),
              kx::Percentile(draw, 0.95));
  std::filesystem::remove_all(data);
  return 0;
}
