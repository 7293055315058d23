#pragma once
// The screen brightness factor: one global value the full-screen filter reads every frame.
// 1 leaves the picture unchanged; smaller values darken it proportionally.

namespace kx {

struct Brightness {
  float factor = 1;
};

}  // namespace kx
