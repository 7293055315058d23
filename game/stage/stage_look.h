#pragma once
// How a stage looks in its chapter: the bars of its frame and walls take the chapter's colour
// in the player's theme, a wash of that colour lies behind the stage, and the camera frames
// the stage so that its frame, at any angle of the turn, fills the screen's width with a
// small margin.

#include <vector>

#include "engine/base/math.h"
#include "engine/scene/fields.h"

namespace kx {
class GameObject;
}

/// One chapter's colours, one per theme.
struct ChapterLook : kx::Reflectable {
  std::vector<kx::Color> bars;
  std::vector<kx::Color> backdrop;

  void VisitFields(kx::FieldVisitor& v) override {
    v("bars", bars);
    v("backdrop", backdrop);
  }
};

/// content/Config/StageLookConfig.json.
struct StageLookConfig : kx::Reflectable {
  float margin = 0.04f;  // of the frame's radius, between the turning frame and the screen
  std::vector<ChapterLook> chapters;

  void VisitFields(kx::FieldVisitor& v) override {
    v("margin", margin);
    v("chapters", chapters);
  }
};

/// How far from the centre of the turn (the world origin) the pictures under `wall` reach:
/// the frame turns about the origin, so this is its radius at every angle.
float StageRadius(kx::GameObject& wall);

/// Gives the pictures on the wall layer under `stage` the bar colour of `chapter` (from 1) in
/// `theme`, each keeping its own opacity, and lays the chapter's backdrop behind the stage. A
/// chapter or theme the configuration lacks leaves the stage as authored.
void DressStage(kx::GameObject& stage, const StageLookConfig& config, int chapter, int theme);

/// The camera's orthographic size (half the view's height) that fits a circle of `radius`
/// about the view's centre into `screen`'s width and height, with `margin` of the radius to
/// spare.
float FramingSize(float radius, float margin, kx::Vec2 screen);
