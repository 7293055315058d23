/*
 * Composes pictures, rectangles and pixel text into a float RGB buffer without alpha and turns it
 * into an opaque image. Rect, Blit, Draw and Text all write through Put, which drops pixels
 * outside the sheet or the clip area and mixes the rest by alpha, so later calls cover earlier
 * ones. Colours stay as floats until ToImage rounds them, which keeps repeated blending from
 * piling up rounding errors. Save hands that image to SavePng.
 */
#include "sheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace art {

namespace {

// 5x7 glyphs, rows top to bottom.
const std::map<char, std::vector<const char*>>& Glyphs() {
  // Built once, on the first call, and shared afterwards. Text indexes seven rows of five
  // characters without checking, so a new glyph must have exactly that size. Letters are stored in
  // upper case only.
  static const std::map<char, std::vector<const char*>> g = {
      {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
      {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
      {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
      {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
      {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
      {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
      {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
      {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
      {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
      {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
      {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
      {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
      {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
      {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
      {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
      {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
      {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
      {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
      {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
      {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
      {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
      {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
      {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
      {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
      {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
      {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
      {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
      {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
      {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
      {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
      {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
      {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
      {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
      {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
      {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
      {'/', {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."}},
      {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
      {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
      {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
      {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
      {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
  };
  return g;
}

}  // namespace

Sheet::Sheet(int w, int h, Col bg) : w_(w), h_(h), rgb_(static_cast<size_t>(w) * h * 3) {
  // The buffer starts black, so a background with alpha below 1 comes out darker.
  Rect(0, 0, w, h, bg);
}

void Sheet::Put(int x, int y, Col c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  // A clip width of 0 means no clipping. Its right and bottom edges are exclusive.
  if (clip_.w > 0 &&
      (x < clip_.x || y < clip_.y || x >= clip_.x + clip_.w || y >= clip_.y + clip_.h))
    return;
  float* p = &rgb_[(static_cast<size_t>(y) * w_ + x) * 3];
  // The sheet itself counts as opaque, so only the new colour's alpha matters: 0.2 mixed with 1 at
  // alpha 0.25 gives 0.4.
  p[0] = Mix(p[0], c.r, c.a);
  p[1] = Mix(p[1], c.g, c.a);
  p[2] = Mix(p[2], c.b, c.a);
}

void Sheet::Rect(int x, int y, int w, int h, Col c) {
  // The far edges are exclusive, and a zero or negative size draws nothing. Parts beyond the sheet
  // are dropped by Put.
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Put(i, j, c);
}

void Sheet::Blit(const Image& img, int x, int y, Col tint, int shrink) {
  // A positive shrink averages blocks of that size into one pixel; a negative one enlarges, so -3
  // turns each pixel into a 3 x 3 square. Zero draws nothing.
  if (shrink >= 1) {
    // Integer division leaves out an incomplete last block: 10 pixels at shrink 3 give 3 columns.
    for (int j = 0; j < img.h / shrink; ++j)
      for (int i = 0; i < img.w / shrink; ++i) {
        float acc[4] = {0, 0, 0, 0};
        for (int b = 0; b < shrink; ++b)
          for (int a = 0; a < shrink; ++a) {
            const Col c = img.At(i * shrink + a, j * shrink + b);
            // Weighting by alpha keeps the hidden colour of transparent pixels out of the average.
            acc[0] += c.r * c.a;
            acc[1] += c.g * c.a;
            acc[2] += c.b * c.a;
            acc[3] += c.a;
          }
        // A fully transparent block would divide by zero below.
        if (acc[3] <= 0) continue;
        // Colour is divided by the summed alpha but alpha by the pixel count: one opaque pixel in
        // a 2 x 2 block keeps its full colour at alpha 0.25.
        Put(x + i, y + j,
            {acc[0] / acc[3] * tint.r, acc[1] / acc[3] * tint.g, acc[2] / acc[3] * tint.b,
             acc[3] / static_cast<float>(shrink * shrink) * tint.a});
      }
    return;
  }
  const int k = -shrink;
  for (int j = 0; j < img.h * k; ++j)
    for (int i = 0; i < img.w * k; ++i) {
      const Col c = img.At(i / k, j / k);
      Put(x + i, y + j, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
}

// Walks the target pixels and maps each one back into the picture, so turning or enlarging leaves
// no holes. The scale must not be zero, since it is a divisor.
void Sheet::Draw(const Image& img, float cx, float cy, float deg, float scale, Col tint) {
  const float r = deg * kPi / 180.0f, c = std::cos(r), s = std::sin(r);
  const float hw = static_cast<float>(img.w) * scale / 2,
              hh = static_cast<float>(img.h) * scale / 2;
  // Half the diagonal covers the picture at any angle; the extra 2 leaves room for the blended
  // edge.
  const float ext = std::sqrt(hw * hw + hh * hh) + 2;
  auto sample = [&](int x, int y, float* acc, float wgt) {
    // Neighbours outside the picture add nothing and so count as transparent, which softens the
    // border.
    if (x < 0 || y < 0 || x >= img.w || y >= img.h) return;
    const Col p = img.At(x, y);
    acc[0] += p.r * p.a * wgt;
    acc[1] += p.g * p.a * wgt;
    acc[2] += p.b * p.a * wgt;
    acc[3] += p.a * wgt;
  };
  int left = std::max(0, static_cast<int>(cx - ext));
  int right = std::min(w_ - 1, static_cast<int>(cx + ext));
  int top = std::max(0, static_cast<int>(cy - ext));
  int bottom = std::min(h_ - 1, static_cast<int>(cy + ext));
  // Put would reject these pixels anyway; narrowing the loop avoids sampling them.
  if (clip_.w > 0) {
    left = std::max(left, clip_.x);
    right = std::min(right, clip_.x + clip_.w - 1);
    top = std::max(top, clip_.y);
    bottom = std::min(bottom, clip_.y + clip_.h - 1);
  }
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      // Screen y grows downwards, so a counter-clockwise turn is a negative angle here.
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      // Undoes the turn and the scale. The -0.5 moves from pixel edges to centres: a width of 100
      // at scale 0.5 with dx = 0.5 gives 1 + 50 - 0.5 = 50.5, midway between columns 50 and 51.
      const float u = (c * dx - s * dy) / scale + static_cast<float>(img.w) / 2 - 0.5f;
      const float v = (s * dx + c * dy) / scale + static_cast<float>(img.h) / 2 - 0.5f;
      // floor is needed because a plain cast rounds towards zero: -0.3 must give -1, or the left
      // and top edges would blend wrongly.
      const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
      const float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
      float acc[4] = {0, 0, 0, 0};
      // The four weights add up to 1, so acc[3] is already the blended alpha and needs no further
      // division.
      sample(x0, y0, acc, (1 - fx) * (1 - fy));
      sample(x0 + 1, y0, acc, fx * (1 - fy));
      sample(x0, y0 + 1, acc, (1 - fx) * fy);
      sample(x0 + 1, y0 + 1, acc, fx * fy);
      if (acc[3] <= 1e-4f) continue;
      Put(x, y,
          {acc[0] / acc[3] * tint.r, acc[1] / acc[3] * tint.g, acc[2] / acc[3] * tint.b,
           acc[3] * tint.a});
    }
}

void Sheet::Text(int x, int y, const std::string& s, int scale, Col c) {
  const auto& glyphs = Glyphs();
  for (size_t n = 0; n < s.size(); ++n) {
    // toupper is undefined for negative values, which a plain char can hold, so it goes through
    // unsigned char first.
    const auto it = glyphs.find(static_cast<char>(std::toupper(static_cast<unsigned char>(s[n]))));
    // Characters without a glyph, such as a space, draw nothing but keep their cell, because the
    // position comes from n.
    if (it == glyphs.end()) continue;
    // Each cell is six columns wide, five for the glyph and one as a gap: at scale 2 the third
    // character starts 24 pixels in.
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (it->second[row][col] == '#')
          Rect(x + (static_cast<int>(n) * 6 + col) * scale, y + row * scale, scale, scale, c);
  }
}

Image Sheet::ToImage() const {
  Image img{w_, h_, std::vector<unsigned char>(static_cast<size_t>(w_) * h_ * 4)};
  for (size_t i = 0; i < static_cast<size_t>(w_) * h_; ++i) {
    for (int k = 0; k < 3; ++k)
      img.rgba[i * 4 + k] = static_cast<unsigned char>(std::lround(Clamp01(rgb_[i * 3 + k]) * 255));
    img.rgba[i * 4 + 3] = 255;
  }
  return img;
}

bool Sheet::Save(const std::string& path) const { return SavePng(ToImage(), path); }

}  // namespace art
