#pragma once
// Animation clips: named, keyframed changes of local position, rotation, scale and colour of
// an object and its descendants, authored in the template:
//
//   { "type": "AnimationPlayer", "clips": [ {
//       "name": "Press", "loop": false,
//       "tracks": [ { "path": "Top",
//                     "scale": [ {"time": 0, "value": [1, 1, 1]}, {"time": 0.1, "value": [1, 0.8,
//                     1]} ], "color": [ {"time": 0, "value": "#FFFFFFFF"} ] } ] } ] }
//
// Values between keys are interpolated linearly; before the first key a track holds the first
// value and after the last key the last one. Colour goes to the target's SpriteRenderer.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace kx {

struct FloatKey : Reflectable {
  float time = 0;
  float value = 0;
  void VisitFields(FieldVisitor& v) override {
    v("time", time);
    v("value", value);
  }
};

struct Vec3Key : Reflectable {
  float time = 0;
  Vec3 value;
  void VisitFields(FieldVisitor& v) override {
    v("time", time);
    v("value", value);
  }
};

struct ColorKey : Reflectable {
  float time = 0;
  Color value;
  void VisitFields(FieldVisitor& v) override {
    v("time", time);
    v("value", value);
  }
};

/// The keys of one object; a property without keys is left alone. Keys are in time order.
struct AnimationTrack : Reflectable {
  /// The animated object: "" is the player's own object, otherwise a "/"-separated path of
  /// names below it.
  std::string path;
  std::vector<Vec3Key> position;   // local position
  std::vector<FloatKey> rotation;  // local rotation, degrees about Z
  std::vector<Vec3Key> scale;      // local scale
  std::vector<ColorKey> color;
  void VisitFields(FieldVisitor& v) override;
};

struct AnimationClip : Reflectable {
  std::string name;
  /// Seconds; 0 means up to the clip's last key.
  float length = 0;
  /// Wrap mode: a looping clip starts over at its end; one that does not stops on its last
  /// values.
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  /// The clip's length in seconds (its last key when `length` is 0).
  float Length() const;
  void VisitFields(FieldVisitor& v) override;
};

class AnimationPlayer : public Component {
 public:
  std::vector<AnimationClip> clips;
  /// The clip `Play()` plays; "" means the first.
  std::string defaultClip;
  bool playOnActivate = false;
  /// Time scale of playing; 0 holds, negative plays backwards.
  float speed = 1;

  /// Plays the default clip from its start; false (logged) when there is none.
  bool Play();
  /// Plays the named clip from its start, in place of any other; its first values are
  /// written at once and its time runs from the next frame. False (logged) when the player
  /// has no such clip.
  bool Play(std::string_view name);
  /// Stops where it is; the animated values stay as they are.
  void Stop();
  bool isPlaying() const { return playing_; }
  bool isPlaying(std::string_view name) const { return playing_ && current_ == name; }
  /// The clip playing or last played ("" for none).
  const std::string& currentClip() const { return current_; }
  /// Seconds into the current clip.
  float time() const { return time_; }
  /// Moves to `seconds` into the current clip and writes its values there.
  void SetTime(float seconds);

  const AnimationClip* FindClip(std::string_view name) const;
  /// Advances the current clip by `dt` seconds of game time (times `speed`) and writes its
  /// values; a clip that does not loop stops at its end. The frame tick calls it.
  void Advance(float dt);

  int ExecutionOrder() const override { return 1000; }  // over what the game's ticks wrote
  void OnActivate() override;
  void OnTick() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void Sample(const AnimationClip& clip, float t);

  std::string current_;
  float time_ = 0;
  bool playing_ = false;
  std::uint64_t playFrame_ = 0;
  std::set<std::string> reported_;  // missing clips and paths, logged once each
};

}  // namespace kx
