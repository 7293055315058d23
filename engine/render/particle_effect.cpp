#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"

namespace kx {

float ParticleEffect::CycleLength() const {
  // A looping cycle of no length would loop forever within one frame.
  return looping ? std::max(0.01f, duration) : std::max(0.0f, duration);
}

void ParticleEffect::OnCreate() { random_.Seed(static_cast<std::uint64_t>(seed) + 1); }

void ParticleEffect::OnActivate() {
  if (playOnActivate) Play();
}

void ParticleEffect::Play() {
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  rateEmitted_ = 0;
  playFrame_ = time().frameCount;
  Emit(burst);
}

void ParticleEffect::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleEffect::Emit(int count) {
  // From where the emitter is seen, so that a trail follows a body smoothly between steps.
  const DrawnPose emitter = DrawnPoseOf(transform());
  const Vec3 origin = emitter.position;
  const float up = emitter.rotation + 90.0f;
  const float spread = Clamp(spreadAngle, 0.0f, 360.0f);
  for (int i = 0; i < count; ++i) {
    if (particles_.size() >= static_cast<std::size_t>(std::max(0, maxParticles))) return;
    const float angle = up + (spread > 0 ? random_.Range(-spread / 2, spread / 2) : 0.0f);
    Particle p;
    p.position = origin;
    p.velocity = Rotate({speed, 0}, angle);
    p.lifetime = lifetime;
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
    ++emitted_;
  }
}

void ParticleEffect::EmitRateUpTo(float cycleTime) {
  // Counted from the cycle's start rather than summed per frame, so that the count after t
  // seconds is floor(rate · t) whatever the frame lengths were.
  const double exact = double{std::max(0.0f, rate)} * double{cycleTime};
  const int due = static_cast<int>(std::min(std::floor(exact + 1e-4), 1e9));
  if (due > rateEmitted_) Emit(due - rateEmitted_);
  rateEmitted_ = std::max(rateEmitted_, due);
}

void ParticleEffect::Simulate(float dt) {
  Age(dt);
  Advance(dt);
}

void ParticleEffect::Age(float dt) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position = p.position + Vec3(p.velocity * dt);
    const float f = p.lifetime > 0 ? Clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    p.size = Lerp(startSize, endSize, f);
    p.color = {Lerp(startColor.r, endColor.r, f), Lerp(startColor.g, endColor.g, f),
               Lerp(startColor.b, endColor.b, f), Lerp(startColor.a, endColor.a, f)};
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleEffect::Advance(float dt) {
  if (playing_ && emitting_) {
    const float length = CycleLength();
    float remaining = dt;
    while (true) {
      if (cycleTime_ + remaining < length) {
        cycleTime_ += remaining;
        EmitRateUpTo(cycleTime_);
        break;
      }
      EmitRateUpTo(length);
      remaining -= length - cycleTime_;
      if (!looping) {
        cycleTime_ = length;
        emitting_ = false;
        break;
      }
      cycleTime_ = 0;
      rateEmitted_ = 0;
      Emit(burst);
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleEffect::OnTick() {
  Age(time().deltaTime);
  if (time().frameCount != playFrame_) Advance(time().deltaTime);
}

void ParticleEffect::VisitFields(FieldVisitor& v) {
  v("duration", duration);
  v("looping", looping);
  v("playOnActivate", playOnActivate);
  v("rate", rate);
  v("burst", burst);
  v("lifetime", lifetime);
  v("speed", speed);
  v("spreadAngle", spreadAngle);
  v("gravity", gravity);
  v("startSize", startSize);
  v("endSize", endSize);
  v("startColor", startColor);
  v("endColor", endColor);
  v("maxParticles", maxParticles);
  v("sortingOrder", sortingOrder);
  v("seed", seed);
  // State, so that a clone carries on where the original is and the driver can read it.
  v("playing", playing_);
  v("emitting", emitting_);
  v("cycleTime", cycleTime_);
  v("cycleEmitted", rateEmitted_);
}

}  // namespace kx
