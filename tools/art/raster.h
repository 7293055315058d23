#pragma once
// A small software rasteriser for the art generator: shapes are signed distance functions in
// image pixels (x right, y down), painted with colour functions into a supersampled float
// canvas and box-filtered down. Distances give the anti-aliasing, so edges stay crisp at the
// sprite's final size.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct V2 {
  float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(V2 a) { return std::sqrt(Dot(a, a)); }
inline V2 Rotate(V2 p, float deg) {
  const float r = deg * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

constexpr float kPi = 3.14159265358979f;

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline float Smooth(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

/// Straight (not premultiplied) RGBA, 0..1.
struct Col {
  float r = 0, g = 0, b = 0, a = 1;
};
/// "#RRGGBB" or "#RRGGBBAA".
Col Hex(const char* hex);
inline Col Grey(float v, float a = 1) { return {v, v, v, a}; }
inline Col WithAlpha(Col c, float a) { return {c.r, c.g, c.b, c.a * a}; }
inline Col MixCol(Col a, Col b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
/// Towards white (t > 0) or black (t < 0), alpha kept.
inline Col Shade(Col c, float t) {
  return t >= 0 ? MixCol(c, {1, 1, 1, c.a}, t) : MixCol(c, {0, 0, 0, c.a}, -t);
}

/// Signed distance in pixels: negative inside.
using Sdf = std::function<float(V2)>;
using Paint = std::function<Col(V2)>;

// Shapes.
Sdf Circle(V2 c, float r);
Sdf Ellipse(V2 c, float rx, float ry);
Sdf Box(V2 c, V2 half, float radius = 0, float angleDeg = 0);
Sdf Capsule(V2 a, V2 b, float r);
Sdf Ring(V2 c, float r, float halfWidth);
Sdf Polygon(std::vector<V2> pts);
Sdf Star(V2 c, int points, float outer, float inner, float angleDeg = 0, float round = 0);
/// A quadratic Bezier stroke of half width `r` (sampled).
Sdf Curve(V2 a, V2 ctrl, V2 b, float r);
Sdf Union(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
/// Grows (positive) or shrinks (negative) a shape.
Sdf Offset(Sdf s, float d);
Sdf Translate(Sdf s, V2 d);
Sdf RotateAbout(Sdf s, V2 c, float deg);

// Paints.
Paint Solid(Col c);
/// Gradient between two points, colour stops at 0 and 1.
Paint Linear(V2 a, V2 b, Col c0, Col c1);
/// Gradient with stops (t, colour), t ascending in 0..1.
Paint LinearStops(V2 a, V2 b, std::vector<std::pair<float, Col>> stops);
Paint Radial(V2 c, float r, Col inner, Col outer);
Paint RadialStops(V2 c, float r, std::vector<std::pair<float, Col>> stops);

class Canvas {
 public:
  /// A transparent canvas of w x h design pixels; the image has (w x h) * `unit` pixels and is
  /// rendered at `ss` x `ss` samples per pixel. Shapes and paints work in design pixels.
  Canvas(float w, float h, float unit = 1, int ss = 3);

  int width() const { return w_; }
  int height() const { return h_; }

  /// Fills the shape; `soft` widens the edge into a blur of that many pixels (shadows, glows).
  void Fill(const Sdf& shape, const Paint& paint, float soft = 0);
  void Fill(const Sdf& shape, Col c, float soft = 0) { Fill(shape, Solid(c), soft); }
  /// Paints only where the canvas is already covered (keeps its alpha): shading on a body.
  void Overlay(const Sdf& shape, const Paint& paint, float soft = 0);
  void Overlay(const Sdf& shape, Col c, float soft = 0) { Overlay(shape, Solid(c), soft); }
  /// Fills the whole canvas.
  void Flood(const Paint& paint);
  /// Multiplies the alpha of every sample by a mask (1 keeps, 0 clears).
  void Mask(const Sdf& shape, float soft = 0);

  /// Box-filters the samples down to w x h straight-alpha RGBA bytes; fully transparent pixels
  /// take the colour of their neighbours, so linear filtering shows no dark fringes.
  std::vector<unsigned char> Resolve() const;

 private:
  float Coverage(float dPixels, float soft) const;
  template <typename F>
  void Each(F&& f);

  int w_, h_, ss_;
  float unit_;
  std::vector<float> px_;  // premultiplied RGBA at w*ss x h*ss
};

/// 8-bit straight RGBA image.
struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;

  Col At(int x, int y) const;
};

Image ToImage(const Canvas& c);
/// Writes a PNG; false with a message on stderr when it fails.
bool SavePng(const Image& img, const std::string& path);

}  // namespace art
