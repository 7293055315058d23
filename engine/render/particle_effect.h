#pragma once
// A particle effect: emits particles from where its object is drawn and moves them, in world
// space. The window draws `particles()`; tests count them. A cycle lasts `duration` seconds:
// `burst` particles at its start, then `rate` per second; a looping effect starts a new cycle when
// one ends. Directions come from the effect's own random stream, seeded by `seed`, so a run
// is reproducible and the game's own random draws do not depend on what effects are playing.

#include <vector>

#include "engine/base/random.h"
#include "engine/scene/component.h"

namespace kx {

struct Particle {
  Vec3 position;  // world
  Vec2 velocity;  // world units per second
  float age = 0;
  float lifetime = 1;
  float size = 0;  // world units
  Color color;
};

class ParticleEffect : public Component {
 public:
  // --- Authored emission -------------------------------------------------------------
  float duration = 1;  // seconds of one cycle
  bool looping = false;
  bool playOnActivate = false;
  float rate = 10;     // particles per second while a cycle runs
  int burst = 0;       // particles at the start of every cycle
  float lifetime = 1;  // seconds each particle lives
  float speed = 1;     // world units per second at emission
  /// Directions are spread evenly over this angle (degrees) around the object's up axis;
  /// 360 emits in every direction.
  float spreadAngle = 360;
  float gravity = 0;  // world units per second², pulling down
  float startSize = 0.1f;
  float endSize = 0.1f;  // sizes and colours change linearly over each particle's life
  Color startColor;
  Color endColor;
  int maxParticles = 1000;  // emissions beyond this many live particles are dropped
  int sortingOrder = 0;
  int seed = 0;

  /// Starts (or restarts) a cycle from its beginning: the burst is emitted at once, the rate
  /// emission runs from the next frame on. Live particles are kept.
  void Play();
  /// Ends emission; with `clear` the live particles vanish too, otherwise they live out
  /// their lives.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  /// From `Play` until `Stop`, or for an effect that does not loop until its cycle has ended
  /// and its last particle has died.
  bool isPlaying() const { return playing_; }
  /// Emitting: playing and inside a cycle.
  bool isEmitting() const { return playing_ && emitting_; }
  /// Seconds into the current cycle.
  float playTime() const { return cycleTime_; }

  const std::vector<Particle>& particles() const { return particles_; }
  std::size_t particleCount() const { return particles_.size(); }
  /// Particles emitted since the component was made; counts survive the particles.
  std::uint64_t emittedCount() const { return emitted_; }

  /// Runs the effect for `dt` seconds: ages and moves the particles, then emits what the
  /// cycle's time asks for. The frame tick calls it with the frame step (in the frame of a
  /// `Play` it only ages the particles: the new cycle's time starts with the next frame).
  void Simulate(float dt);

  int ExecutionOrder() const override { return 1000; }  // after the game's own ticks
  void OnCreate() override;
  void OnActivate() override;
  void OnTick() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void Age(float dt);
  void Advance(float dt);
  void Emit(int count);
  void EmitRateUpTo(float cycleTime);
  float CycleLength() const;

  std::vector<Particle> particles_;
  Random random_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
  int rateEmitted_ = 0;  // rate emissions in the current cycle
  std::uint64_t emitted_ = 0;
  std::uint64_t playFrame_ = 0;  // the frame of the last Play: it does not advance then
};

}  // namespace kx
