#pragma once
// The contact sheet: every generated sprite on one picture, with its resource path, so the art
// can be judged at a glance. It is a review aid only and never ships.

#include <string>
#include <vector>

#include "raster.h"

namespace art {

class Sheet {
 public:
  Sheet(int w, int h, Col background);

  int width() const { return w_; }
  int height() const { return h_; }

  void Rect(int x, int y, int w, int h, Col c);
  /// Draws `img` with its top left at (x, y), multiplied by `tint`: shrunk by an integer
  /// factor (box filter) when `shrink` > 1, enlarged -`shrink` times (nearest) when negative.
  void Blit(const Image& img, int x, int y, Col tint = {1, 1, 1, 1}, int shrink = 1);
  /// Draws `img` centred at (cx, cy), turned by `deg` (counter-clockwise on screen) and
  /// scaled, with bilinear sampling: how the window will show it.
  void Draw(const Image& img, float cx, float cy, float deg, float scale, Col tint = {1, 1, 1, 1});
  /// Upper-case 5x7 pixel text, `scale` pixels per font pixel.
  void Text(int x, int y, const std::string& s, int scale, Col c);
  static int TextWidth(const std::string& s, int scale) {
    return static_cast<int>(s.size()) * 6 * scale;
  }

  /// Limits drawing to a rectangle; (0, 0, 0, 0) draws everywhere again.
  void Clip(int x, int y, int w, int h) { clip_ = {x, y, w, h}; }
  Image ToImage() const;
  bool Save(const std::string& path) const;

 private:
  void Put(int x, int y, Col c);
  int w_, h_;
  struct {
    int x = 0, y = 0, w = 0, h = 0;
  } clip_;
  std::vector<float> rgb_;
};

}  // namespace art
