// korvalix-audiogen: synthesises the game's sounds, so every sound we ship is our own and can
// be made again. Writes the eight effects (mono) and three looping music tracks (stereo) as
// 16-bit 44.1 kHz WAV files into the folder named on the command line; generate.sh turns the
// music into Ogg Vorbis and copies everything to content/Audio.
//
// Everything is additive or FM synthesis with a small reverb; the only randomness is a fixed
// seed, so a run makes the same samples every time. Music is rendered in a ring buffer exactly
// one loop long: note tails and reverb that run past the end come back in at the start, so the
// tracks loop without a seam.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 2 * std::numbers::pi;

// --- Small tools -------------------------------------------------------------------------

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  /// White noise in [-1, 1].
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 2147483647.5 - 1.0;
  }
  /// Uniform in [lo, hi].
  double Range(double lo, double hi) { return lo + (hi - lo) * (Next() * 0.5 + 0.5); }

 private:
  std::uint32_t state_;
};

// RBJ biquad filters.
class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };
  Biquad(Kind kind, double freq, double q) { Set(kind, freq, q); }
  void Set(Kind kind, double freq, double q) {
    const double w = kTau * freq / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
      case Kind::LowPass:
        b0 = b2 = (1 - cw) / 2, b1 = 1 - cw;
        break;
      case Kind::HighPass:
        b0 = b2 = (1 + cw) / 2, b1 = -(1 + cw);
        break;
      case Kind::BandPass:
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
    }
    const double a0 = 1 + alpha;
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
  }
  double Process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A Schroeder–Moorer reverb: eight damped combs and four allpasses per side.
class Reverb {
 public:
  Reverb(double roomSize, double damping) {
    static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int kAllpasses[] = {556, 441, 341, 225};
    for (int side = 0; side < 2; ++side) {
      const int spread = side * 23;
      for (int n : kCombs) combs_[side].push_back({std::vector<double>(n + spread), 0, 0});
      for (int n : kAllpasses) allpasses_[side].push_back({std::vector<double>(n + spread), 0});
    }
    feedback_ = 0.7 + 0.28 * roomSize;
    damping_ = damping;
  }
  void Process(double in, double& outL, double& outR) {
    const double x = in * 0.015;
    double out[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
      for (Comb& c : combs_[side]) {
        const double y = c.buffer[c.at];
        c.store = y * (1 - damping_) + c.store * damping_;
        c.buffer[c.at] = x + c.store * feedback_;
        c.at = (c.at + 1) % c.buffer.size();
        out[side] += y;
      }
      for (Allpass& a : allpasses_[side]) {
        const double held = a.buffer[a.at];
        const double y = held - out[side];
        a.buffer[a.at] = out[side] + held * 0.5;
        a.at = (a.at + 1) % a.buffer.size();
        out[side] = y;
      }
    }
    outL = out[0];
    outR = out[1];
  }

 private:
  struct Comb {
    std::vector<double> buffer;
    std::size_t at;
    double store;
  };
  struct Allpass {
    std::vector<double> buffer;
    std::size_t at;
  };
  std::vector<Comb> combs_[2];
  std::vector<Allpass> allpasses_[2];
  double feedback_ = 0.84, damping_ = 0.3;
};

double Hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12); }

/// "C5", "F#4", "Bb3" → MIDI number; -1 for "r" (a rest).
int Midi(std::string_view name) {
  if (name == "r") return -1;
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int n = kSemitone[name[0] - 'A'];
  std::size_t at = 1;
  if (name[at] == '#')
    n++, at++;
  else if (name[at] == 'b')
    n--, at++;
  return n + 12 * (std::stoi(std::string(name.substr(at))) + 1);
}

double Attack(double t, double seconds) { return t < seconds ? t / seconds : 1.0; }

/// Partials this high only hiss (and fold back around the Nyquist frequency); leave them out.
double Audible(double hz) { return hz < 14000 ? 1.0 : 0.0; }

// --- The mix -------------------------------------------------------------------------------

/// Two buses (dry and reverb send), stereo. A looping mix wraps every write into one loop's
/// length; a one-shot mix grows to fit its last sound.
class Mix {
 public:
  explicit Mix(std::size_t loopFrames = 0) : loop_(loopFrames) { Resize(loopFrames); }

  /// Renders `gen(t)` (t in seconds from the note's start) for `seconds`, at `start`.
  template <class Gen>
  void Add(double start, double seconds, double gain, double pan, double send, Gen gen) {
    const auto first = static_cast<std::int64_t>(std::llround(start * kRate));
    const auto frames = static_cast<std::int64_t>(seconds * kRate);
    // Constant-power pan, -1 left … 1 right.
    const double angle = (pan + 1) * std::numbers::pi / 4;
    const double gl = std::cos(angle) * gain, gr = std::sin(angle) * gain;
    const std::int64_t fade = std::min<std::int64_t>(frames, kRate / 200);  // 5 ms: no click
    for (std::int64_t i = 0; i < frames; ++i) {
      double v = gen(static_cast<double>(i) / kRate);
      if (frames - i < fade) v *= static_cast<double>(frames - i) / static_cast<double>(fade);
      std::size_t at;
      if (loop_) {
        at = static_cast<std::size_t>(((first + i) % static_cast<std::int64_t>(loop_) + loop_) %
                                      loop_);
      } else {
        at = static_cast<std::size_t>(first + i);
        if (at >= dryL_.size()) Resize(at + 1);
      }
      dryL_[at] += v * gl * (1 - send);
      dryR_[at] += v * gr * (1 - send);
      sendL_[at] += v * gl * send;
      sendR_[at] += v * gr * send;
    }
  }

  /// Runs the send bus through `reverb` and adds it back; `wet` sets its level. A looping mix
  /// is passed through twice so that the tail of the loop's end reaches its start.
  void ApplyReverb(Reverb& reverb, double wet, double tailSeconds = 1.5) {
    if (!loop_) Resize(dryL_.size() + static_cast<std::size_t>(tailSeconds * kRate));
    const std::size_t n = dryL_.size();
    const int passes = loop_ ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      for (std::size_t i = 0; i < n; ++i) {
        double l, r;
        reverb.Process(sendL_[i] + sendR_[i], l, r);
        if (pass == passes - 1) {
          left_[i] = dryL_[i] + sendL_[i] + wet * l;
          right_[i] = dryR_[i] + sendR_[i] + wet * r;
        }
      }
    }
  }

  std::vector<double>& left() { return left_; }
  std::vector<double>& right() { return right_; }

 private:
  void Resize(std::size_t n) {
    for (auto* v : {&dryL_, &dryR_, &sendL_, &sendR_, &left_, &right_}) v->resize(n, 0.0);
  }

  std::size_t loop_;
  std::vector<double> dryL_, dryR_, sendL_, sendR_, left_, right_;
};

// --- Instruments: each returns a sample generator for one note ----------------------------

/// A soft marimba: a sine body with the bar's fourth and tenth partials ringing briefly.
auto Marimba(double f, double decay = 3.2) {
  return [f, decay](double t) {
    const double fourth = 0.22 * Audible(3.93 * f), tenth = 0.06 * Audible(9.2 * f);
    return Attack(t, 0.003) * (std::sin(kTau * f * t) * std::exp(-t * decay) +
                               fourth * std::sin(kTau * 3.93 * f * t) * std::exp(-t * decay * 4) +
                               tenth * std::sin(kTau * 9.2 * f * t) * std::exp(-t * decay * 9));
  };
}

/// A glassy bell: FM with an inharmonic modulator whose depth dies away.
auto Bell(double f, double decay = 2.2) {
  return [f, decay](double t) {
    // High bells get a gentler modulation, or their sidebands turn shrill.
    const double index = 1.8 * std::clamp(1200 / f, 0.25, 1.0) * std::exp(-t * 6);
    return Attack(t, 0.002) *
           (std::sin(kTau * f * t + index * std::sin(kTau * 3.5 * f * t)) * std::exp(-t * decay) +
            0.18 * std::sin(kTau * 2 * f * t) * std::exp(-t * decay * 2));
  };
}

/// A plucked string-ish tone whose upper harmonics fade first.
auto Pluck(double f) {
  return [f](double t) {
    double v = 0;
    for (int k = 1; k <= 6; ++k) v += std::sin(kTau * k * f * t) / k * std::exp(-t * (3.5 + 3 * k));
    return Attack(t, 0.002) * v;
  };
}

/// A warm pad: two slightly detuned soft saws with a slow swell; `gate` is how long it holds.
auto Pad(double f, double gate) {
  return [f, gate](double t) {
    double v = 0;
    for (double detune : {0.9965, 1.0035}) {
      for (int k = 1; k <= 6; ++k) v += std::sin(kTau * k * f * detune * t) * std::pow(0.62, k) / k;
    }
    const double env = Attack(t, 0.35) * (t < gate ? 1.0 : std::exp(-(t - gate) * 5));
    return env * v * (1 + 0.08 * std::sin(kTau * 0.5 * t));
  };
}

/// A round bass: sine with a little second harmonic at the start of each note.
auto Bass(double f, double gate) {
  return [f, gate](double t) {
    const double body =
        std::sin(kTau * f * t) + 0.3 * std::sin(kTau * 2 * f * t) * std::exp(-t * 7);
    const double env =
        Attack(t, 0.006) * std::exp(-t * 1.8) * (t < gate ? 1.0 : std::exp(-(t - gate) * 25));
    return body * env;
  };
}

/// A soft square lead (odd harmonics) with a touch of vibrato once the note has settled.
auto Lead(double f, double gate) {
  return [f, gate](double t) {
    const double vib =
        1 + 0.004 * std::sin(kTau * 5.5 * t) * std::min(1.0, std::max(0.0, t - 0.12) * 6);
    double v = 0;
    for (int k = 1; k <= 7; k += 2) v += std::sin(kTau * k * f * vib * t) / (k * k * 0.6 + 0.4);
    const double env = Attack(t, 0.004) * (0.65 + 0.35 * std::exp(-t * 12)) *
                       (t < gate ? 1.0 : std::exp(-(t - gate) * 30));
    return v * env;
  };
}

auto Kick() {
  return [](double t) {
    const double phase = kTau * (48 * t + 100.0 / 28 * (1 - std::exp(-28 * t)));
    return std::sin(phase) * std::exp(-t * 10) * Attack(t, 0.001);
  };
}

/// A finger-snap clap: band-passed noise in three quick bursts and a short tail.
auto Snap(std::uint32_t seed) {
  return
      [noise = Noise(seed), filter = Biquad(Biquad::Kind::BandPass, 1900, 1.3)](double t) mutable {
        double env = 0.5 * std::exp(-t * 22);
        for (double at : {0.0, 0.009, 0.018}) {
          if (t >= at) env += std::exp(-(t - at) * 150);
        }
        return filter.Process(noise.Next()) * env * 2.2;
      };
}

auto Hat(std::uint32_t seed, double decay = 70) {
  return [noise = Noise(seed), filter = Biquad(Biquad::Kind::HighPass, 7500, 0.8),
          decay](double t) mutable { return filter.Process(noise.Next()) * std::exp(-t * decay); };
}

auto Shaker(std::uint32_t seed) {
  return
      [noise = Noise(seed), filter = Biquad(Biquad::Kind::BandPass, 5200, 1.0)](double t) mutable {
        return filter.Process(noise.Next()) * Attack(t, 0.012) * std::exp(-t * 32) * 1.6;
      };
}

// --- Music -----------------------------------------------------------------------------------

struct Chord {
  int root;  // MIDI number in octave 3
  bool minor;
  int third() const { return root + (minor ? 3 : 4); }
  int fifth() const { return root + 7; }
};

Chord ChordNamed(std::string_view name) {
  const bool minor = name.size() > 1 && name.back() == 'm';
  const std::string root(name.substr(0, minor ? name.size() - 1 : name.size()));
  int midi = Midi(root + "3");
  if (midi > Midi("F#3")) midi -= 12;  // keep the bass between F#2 and F3
  return {midi, minor};
}

struct Note {
  double beat;  // from the start of the song
  int midi;
  double beats;
};

/// Bars of "name/beats" tokens, each bar four beats.
std::vector<Note> Melody(const std::vector<std::string>& bars) {
  std::vector<Note> out;
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    double beat = 4.0 * static_cast<double>(bar);
    std::string_view rest = bars[bar];
    while (!rest.empty()) {
      const std::size_t space = rest.find(' ');
      const std::string_view token = rest.substr(0, space);
      rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
      if (token.empty()) continue;
      const std::size_t slash = token.find('/');
      const double beats = std::stod(std::string(token.substr(slash + 1)));
      const int midi = Midi(token.substr(0, slash));
      if (midi >= 0) out.push_back({beat, midi, beats});
      beat += beats;
    }
    if (std::abs(beat - 4.0 * static_cast<double>(bar + 1)) > 1e-9) {
      std::fprintf(stderr, "audiogen: bar %zu does not hold four beats\n", bar + 1);
      std::exit(1);
    }
  }
  return out;
}

struct Song {
  const char* name;
  double bpm;
  std::vector<std::string> chords;  // one per bar
  std::vector<std::string> melody;  // one string per bar
};

struct Stereo {
  std::vector<double> left, right;
};

// A bright, bouncy tune: marimba lead, off-beat chord plucks, a walking bass and a light kit.
Stereo SunnyHop() {
  const Song song{
      "Bgm_1",
      112,
      {"C", "G", "Am", "F", "C", "G", "Am", "F", "F", "G", "Em", "Am", "F", "G", "C", "G"},
      {"E5/1 G5/1 C6/1.5 G5/0.5", "D6/1 B5/0.5 G5/0.5 D5/1 G5/1",
       "C6/1 A5/0.5 E5/0.5 A5/1.5 C6/0.5", "A5/1 G5/0.5 F5/0.5 E5/1 r/1",
       "E5/0.5 G5/0.5 C6/1 D6/0.5 E6/0.5 D6/1", "B5/1 G5/1 D6/1 B5/1",
       "C6/0.5 B5/0.5 A5/1 E5/1 A5/1", "F5/1 A5/1 G5/2", "A5/1.5 C6/0.5 F6/1 C6/1",
       "B5/1.5 D6/0.5 G6/1 D6/1", "G5/1 B5/1 E6/1 D6/0.5 B5/0.5", "C6/1 A5/1 E5/1 r/1",
       "A5/0.5 C6/0.5 A5/0.5 C6/0.5 F6/1 E6/1", "D6/0.5 B5/0.5 G5/1 A5/0.5 B5/0.5 D6/1",
       "E6/1.5 D6/0.5 C6/1 G5/1", "D6/1 B5/1 G5/1 r/1"}};
  const double beat = 60.0 / song.bpm;
  const auto frames = static_cast<std::size_t>(std::llround(song.chords.size() * 4 * beat * kRate));
  Mix mix(frames);
  Noise human(11);

  for (const Note& n : Melody(song.melody)) {
    const double t = n.beat * beat + human.Range(-0.004, 0.004);
    mix.Add(t, 1.6, 0.34 * human.Range(0.85, 1.0), 0.1, 0.3, Marimba(Hz(n.midi)));
    // A quiet bell an octave up doubles the long notes.
    if (n.beats >= 1) mix.Add(t, 1.5, 0.05, -0.2, 0.5, Bell(Hz(n.midi + 12), 3));
  }
  for (std::size_t bar = 0; bar < song.chords.size(); ++bar) {
    const Chord c = ChordNamed(song.chords[bar]);
    const double t0 = static_cast<double>(bar) * 4 * beat;
    for (int note : {c.root + 12, c.third() + 12, c.fifth() + 12}) {
      mix.Add(t0, 4 * beat + 0.9, 0.045, -0.35, 0.6, Pad(Hz(note + 12), 4 * beat));
    }
    // Off-beat plucks of the chord: the bounce of the tune.
    for (int k = 0; k < 4; ++k) {
      const double t = t0 + (k + 0.5) * beat;
      const double g = 0.07 * human.Range(0.8, 1.0);
      mix.Add(t, 0.5, g, 0.35, 0.25, Pluck(Hz(c.third() + 12)));
      mix.Add(t, 0.5, g * 0.8, 0.35, 0.25, Pluck(Hz(c.fifth() + 12)));
    }
    // Bass: root, root on the and of two, fifth, root an octave up.
    const double bassBeats[][2] = {{0, 1.4}, {1.5, 0.4}, {2, 0.9}, {3, 0.9}};
    const int bassNotes[] = {c.root, c.root, c.fifth(), c.root + 12};
    for (int k = 0; k < 4; ++k) {
      mix.Add(t0 + bassBeats[k][0] * beat, bassBeats[k][1] * beat + 0.1, 0.3, 0, 0.05,
              Bass(Hz(bassNotes[k]), bassBeats[k][1] * beat));
    }
    // Kit: soft kick on one and three, snaps on two and four, hats on the off-beats.
    for (int k = 0; k < 4; ++k) {
      const double t = t0 + k * beat;
      if (k % 2 == 0)
        mix.Add(t, 0.35, 0.42, 0, 0, Kick());
      else
        mix.Add(t, 0.25, 0.16, 0.05, 0.3, Snap(static_cast<std::uint32_t>(bar * 8 + k + 1)));
      mix.Add(t + 0.5 * beat, 0.08, 0.07 * human.Range(0.8, 1.0), 0.3, 0,
              Hat(static_cast<std::uint32_t>(bar * 16 + k + 100)));
    }
    if (bar % 4 == 0) mix.Add(t0, 3, 0.08, -0.5, 0.7, Bell(Hz(c.root + 48), 1.2));
  }
  Reverb reverb(0.55, 0.35);
  mix.ApplyReverb(reverb, 1.0);
  return {mix.left(), mix.right()};
}

// A gentle, slower tune: a bell melody over arpeggiated plucks and shakers.
Stereo LazyClouds() {
  const Song song{
      "Bgm_2",
      90,
      {"F", "Dm", "Bb", "C", "F", "Dm", "Gm", "C", "Bb", "C", "Am", "Dm", "Gm", "C", "F", "C"},
      {"A5/1.5 G5/0.5 F5/1 C5/1", "D5/1 F5/1 A5/1.5 G5/0.5", "F5/1.5 D5/0.5 Bb4/1 F5/1",
       "E5/2 C5/1 r/1", "A5/1 C6/1 A5/1 F5/1", "A5/1.5 G5/0.5 F5/1 D5/1",
       "Bb5/1 A5/0.5 G5/0.5 D5/1 G5/1", "E5/1 G5/1 C6/2", "D6/1.5 C6/0.5 Bb5/1 F5/1",
       "C6/1 G5/1 E5/1 G5/1", "C6/1.5 A5/0.5 E5/1 A5/1", "F5/1 A5/1 D6/2", "D6/1 Bb5/1 G5/1 Bb5/1",
       "C6/1 E6/0.5 D6/0.5 C6/1 G5/1", "A5/2 F5/1 C6/1", "Bb5/1 G5/1 E5/1 C5/1"}};
  const double beat = 60.0 / song.bpm;
  const auto frames = static_cast<std::size_t>(std::llround(song.chords.size() * 4 * beat * kRate));
  Mix mix(frames);
  Noise human(23);

  for (const Note& n : Melody(song.melody)) {
    const double t = n.beat * beat + human.Range(-0.005, 0.005);
    mix.Add(t, 2.4, 0.26 * human.Range(0.85, 1.0), -0.05, 0.45, Bell(Hz(n.midi), 1.6));
    mix.Add(t, 1.4, 0.12, 0.15, 0.35, Marimba(Hz(n.midi - 12), 2.5));
  }
  for (std::size_t bar = 0; bar < song.chords.size(); ++bar) {
    const Chord c = ChordNamed(song.chords[bar]);
    const double t0 = static_cast<double>(bar) * 4 * beat;
    for (int note : {c.root + 12, c.third() + 12, c.fifth() + 12}) {
      mix.Add(t0, 4 * beat + 0.9, 0.05, 0.3, 0.65, Pad(Hz(note + 12), 4 * beat));
    }
    // Arpeggio in eighths: root, fifth, octave, third, and back down.
    const int arp[] = {c.root + 12,    c.fifth() + 12, c.root + 24, c.third() + 24,
                       c.fifth() + 24, c.third() + 24, c.root + 24, c.fifth() + 12};
    for (int k = 0; k < 8; ++k) {
      mix.Add(t0 + k * 0.5 * beat, 0.7, 0.06 * human.Range(0.8, 1.0), k % 2 ? 0.45 : -0.45, 0.4,
              Pluck(Hz(arp[k])));
    }
    mix.Add(t0, 2 * beat, 0.3, 0, 0.05, Bass(Hz(c.root), 1.8 * beat));
    mix.Add(t0 + 2.5 * beat, 1.5 * beat, 0.22, 0, 0.05, Bass(Hz(c.fifth() - 12), 1.3 * beat));
    mix.Add(t0, 0.35, 0.3, 0, 0, Kick());
    mix.Add(t0 + 2 * beat, 0.25, 0.1, -0.1, 0.5, Snap(static_cast<std::uint32_t>(bar + 300)));
    for (int k = 0; k < 8; ++k) {
      mix.Add(t0 + k * 0.5 * beat, 0.2, (k % 2 ? 0.06 : 0.035) * human.Range(0.8, 1.0), 0.4, 0.1,
              Shaker(static_cast<std::uint32_t>(bar * 8 + k + 500)));
    }
  }
  Reverb reverb(0.7, 0.4);
  mix.ApplyReverb(reverb, 1.2);
  return {mix.left(), mix.right()};
}

// A quick, playful tune: a soft square lead, a pumping bass and four-on-the-floor.
Stereo BouncyGears() {
  const Song song{
      "Bgm_3",
      120,
      {"G", "C", "Em", "D", "G", "C", "D", "G", "Em", "C", "G", "D", "C", "D", "Em", "D"},
      {"G5/0.5 B5/0.5 D6/0.5 B5/0.5 G5/1 D5/1", "E5/0.5 G5/0.5 C6/0.5 G5/0.5 E6/1 C6/1",
       "B5/0.5 G5/0.5 E5/0.5 G5/0.5 B5/1 E6/1", "D6/1 C6/0.5 B5/0.5 A5/1 F#5/1",
       "G5/0.5 B5/0.5 D6/0.5 G6/0.5 F#6/1 D6/1", "E6/0.5 D6/0.5 C6/0.5 B5/0.5 A5/1 G5/1",
       "F#5/0.5 A5/0.5 D6/1 C6/0.5 A5/0.5 F#5/1", "G5/2 r/1 D5/1",
       "E5/1 G5/0.5 B5/0.5 E6/1.5 D6/0.5", "C6/1 E6/0.5 C6/0.5 G5/1 E5/1",
       "D5/0.5 G5/0.5 B5/0.5 D6/0.5 G6/1 D6/1", "F#6/1 E6/0.5 D6/0.5 A5/2",
       "E6/0.5 E6/0.5 D6/0.5 C6/0.5 G5/1 C6/1", "D6/0.5 D6/0.5 C6/0.5 A5/0.5 F#5/1 A5/1",
       "G5/1 B5/1 E6/1 G6/1", "F#6/1 D6/1 A5/1 F#5/1"}};
  const double beat = 60.0 / song.bpm;
  const auto frames = static_cast<std::size_t>(std::llround(song.chords.size() * 4 * beat * kRate));
  Mix mix(frames);
  Noise human(37);

  for (const Note& n : Melody(song.melody)) {
    const double t = n.beat * beat + human.Range(-0.003, 0.003);
    const double gate = n.beats * beat * 0.8;  // a little detached: it bounces
    mix.Add(t, gate + 0.15, 0.13 * human.Range(0.85, 1.0), 0.05, 0.3, Lead(Hz(n.midi), gate));
    mix.Add(t, 1.0, 0.08, -0.25, 0.4, Marimba(Hz(n.midi), 5));
  }
  for (std::size_t bar = 0; bar < song.chords.size(); ++bar) {
    const Chord c = ChordNamed(song.chords[bar]);
    const double t0 = static_cast<double>(bar) * 4 * beat;
    for (int k = 0; k < 4; ++k) {
      const double t = t0 + k * beat;
      // Bass in eighths, root then octave.
      mix.Add(t, 0.5 * beat, 0.26, 0, 0.03, Bass(Hz(c.root), 0.4 * beat));
      mix.Add(t + 0.5 * beat, 0.5 * beat, 0.2, 0, 0.03, Bass(Hz(c.root + 12), 0.4 * beat));
      // Chord stabs on the off-beats.
      for (int note : {c.root + 24, c.third() + 24, c.fifth() + 24}) {
        mix.Add(t + 0.5 * beat, 0.35, 0.045, -0.4, 0.3, Pluck(Hz(note)));
      }
      mix.Add(t, 0.35, 0.4, 0, 0, Kick());
      if (k % 2 == 1)
        mix.Add(t, 0.25, 0.15, 0.05, 0.3, Snap(static_cast<std::uint32_t>(bar * 4 + k + 700)));
      for (int s = 0; s < 4; ++s) {
        mix.Add(t + s * 0.25 * beat, 0.06, (s == 2 ? 0.06 : 0.03) * human.Range(0.8, 1.0), 0.35, 0,
                Hat(static_cast<std::uint32_t>(bar * 64 + k * 4 + s + 900), 90));
      }
    }
    for (int note : {c.root + 12, c.third() + 12, c.fifth() + 12}) {
      mix.Add(t0, 4 * beat + 0.9, 0.03, 0.3, 0.6, Pad(Hz(note + 12), 4 * beat));
    }
  }
  Reverb reverb(0.45, 0.4);
  mix.ApplyReverb(reverb, 0.9);
  return {mix.left(), mix.right()};
}

// --- Effects --------------------------------------------------------------------------------

std::vector<double> Mono(Mix& mix) {
  std::vector<double> out(mix.left().size());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = 0.5 * (mix.left()[i] + mix.right()[i]);
  return out;
}

// A soft wooden "tock": a quick downward blip with a tiny click on top.
std::vector<double> ButtonClick() {
  Mix mix;
  mix.Add(0, 0.09, 1.0, 0, 0.1, [](double t) {
    const double phase = kTau * (650 * t + 1100.0 / 90 * (1 - std::exp(-90 * t)));
    return std::sin(phase) * std::exp(-t * 55) * Attack(t, 0.0015);
  });
  mix.Add(0, 0.01, 0.25, 0, 0, Hat(5, 400));
  Reverb reverb(0.2, 0.5);
  mix.ApplyReverb(reverb, 0.4, 0.12);
  return Mono(mix);
}

// A bright fanfare: a quick rising arpeggio into a ringing major chord, with sparkles.
std::vector<double> Victory() {
  Mix mix;
  const char* arpeggio[] = {"C5", "E5", "G5", "C6"};
  for (int i = 0; i < 4; ++i) {
    mix.Add(i * 0.09, 1.2, 0.5, 0, 0.3, Marimba(Hz(Midi(arpeggio[i])), 3));
    mix.Add(i * 0.09, 1.2, 0.25, 0, 0.4, Bell(Hz(Midi(arpeggio[i]) + 12), 3));
  }
  for (const char* note : {"C5", "E5", "G5", "C6", "E6"}) {
    mix.Add(0.38, 1.6, 0.3, 0, 0.5, Bell(Hz(Midi(note)), 1.8));
    mix.Add(0.38, 1.6, 0.12, 0, 0.6, Pad(Hz(Midi(note) - 12), 0.7));
  }
  mix.Add(0.38, 0.35, 0.5, 0, 0, Kick());
  Noise sparkle(77);
  const char* high[] = {"G6", "A6", "C7", "D7", "E7", "G7"};
  for (int i = 0; i < 10; ++i) {
    const double t = 0.45 + i * 0.09 + sparkle.Range(0, 0.04);
    const int note = Midi(high[static_cast<int>(sparkle.Range(0, 5.99))]);
    mix.Add(t, 0.6, 0.12 * (1 - i / 12.0), sparkle.Range(-0.5, 0.5), 0.6, Bell(Hz(note), 6));
  }
  Reverb reverb(0.6, 0.3);
  mix.ApplyReverb(reverb, 1.0, 1.2);
  return Mono(mix);
}

// The goal lighting up: a glissando of chimes up the scale over a soft whoosh.
std::vector<double> VictoryButton() {
  Mix mix;
  const char* scale[] = {"C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7", "G7"};
  for (int i = 0; i < 9; ++i) {
    mix.Add(i * 0.055, 0.9, 0.28 * (0.7 + i / 30.0), 0, 0.5, Bell(Hz(Midi(scale[i])), 4));
  }
  mix.Add(0, 0.6, 0.35, 0, 0.4,
          [noise = Noise(91), filter = Biquad(Biquad::Kind::BandPass, 800, 2.0)](double t) mutable {
            filter.Set(Biquad::Kind::BandPass, 800 + 5000 * t / 0.6, 2.0);
            return filter.Process(noise.Next()) * std::sin(std::numbers::pi * t / 0.6) * 1.5;
          });
  Reverb reverb(0.6, 0.3);
  mix.ApplyReverb(reverb, 1.0, 1.0);
  return Mono(mix);
}

// A cartoon spring: a pitch that jumps up and wobbles as it dies away.
std::vector<double> Spring() {
  Mix mix;
  mix.Add(0, 0.55, 1.0, 0, 0.15, [phase = 0.0](double t) mutable {
    const double base = 190 + 170 * (1 - std::exp(-t * 30));
    const double f = base * (1 + 0.22 * std::sin(kTau * 13 * t) * std::exp(-t * 5));
    phase += kTau * f / kRate;
    const double v = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
    return v * std::exp(-t * 6) * Attack(t, 0.003);
  });
  Reverb reverb(0.3, 0.5);
  mix.ApplyReverb(reverb, 0.5, 0.3);
  return Mono(mix);
}

// One star: two quick chimes; each further star of an attempt sits a step higher.
std::vector<double> Star(int which) {
  Mix mix;
  const char* pairs[][2] = {{"C6", "G6"}, {"D6", "A6"}, {"E6", "B6"}};
  const int a = Midi(pairs[which][0]), b = Midi(pairs[which][1]);
  mix.Add(0, 0.8, 0.45, 0, 0.4, Bell(Hz(a), 4));
  mix.Add(0.07, 0.9, 0.5, 0, 0.45, Bell(Hz(b), 3.5));
  mix.Add(0.07, 0.5, 0.15, 0, 0.5, Bell(Hz(b + 12), 7));
  if (which == 2) mix.Add(0.14, 0.8, 0.3, 0, 0.5, Bell(Hz(Midi("E7")), 5));
  Reverb reverb(0.5, 0.3);
  mix.ApplyReverb(reverb, 0.9, 0.7);
  return Mono(mix);
}

// The ball striking the goal: a round thump and a bright major chord.
std::vector<double> VictoryButtonClick() {
  Mix mix;
  mix.Add(0, 0.3, 0.8, 0, 0, [](double t) {
    const double phase = kTau * (90 * t + 160.0 / 35 * (1 - std::exp(-35 * t)));
    return std::sin(phase) * std::exp(-t * 14) * Attack(t, 0.001);
  });
  mix.Add(0, 0.02, 0.3, 0, 0, Hat(17, 250));
  for (const char* note : {"G5", "B5", "D6", "G6"}) {
    mix.Add(0.02, 0.9, 0.22, 0, 0.45, Bell(Hz(Midi(note)), 3.5));
  }
  Reverb reverb(0.5, 0.35);
  mix.ApplyReverb(reverb, 0.8, 0.7);
  return Mono(mix);
}

// --- Output ----------------------------------------------------------------------------------

/// Scales to `peak`, then fades out the last `fadeSeconds` after cutting trailing silence.
void Finish(std::vector<double>& v, double peak, double fadeSeconds) {
  double top = 0;
  for (double x : v) top = std::max(top, std::abs(x));
  if (top <= 0) return;
  for (double& x : v) x *= peak / top;
  std::size_t end = v.size();
  while (end > 0 && std::abs(v[end - 1]) < 1e-4) --end;
  v.resize(end);
  const auto fade = std::min(v.size(), static_cast<std::size_t>(fadeSeconds * kRate));
  for (std::size_t i = 0; i < fade; ++i) v[v.size() - 1 - i] *= static_cast<double>(i) / fade;
}

/// Music: loudness to about -20 dBFS RMS, never above `peak`; no cut (it loops).
void FinishMusic(Stereo& s, double peak) {
  double top = 0, sum = 0;
  for (auto* ch : {&s.left, &s.right}) {
    for (double x : *ch) top = std::max(top, std::abs(x)), sum += x * x;
  }
  const double rms = std::sqrt(sum / (2.0 * s.left.size()));
  const double gain = std::min(0.1 / rms, peak / top);
  for (auto* ch : {&s.left, &s.right}) {
    for (double& x : *ch) x *= gain;
  }
}

void Put16(std::ofstream& out, int v) {
  out.put(static_cast<char>(v & 0xFF));
  out.put(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::ofstream& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& file, const std::vector<double>& left,
              const std::vector<double>* right) {
  std::ofstream out(file, std::ios::binary);
  const int channels = right ? 2 : 1;
  const auto bytes = static_cast<std::uint32_t>(left.size() * channels * 2);
  out.write("RIFF", 4);
  Put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, channels);
  Put32(out, kRate);
  Put32(out, static_cast<std::uint32_t>(kRate * channels * 2));
  Put16(out, channels * 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, bytes);
  auto sample = [](double x) {
    return static_cast<int>(std::lround(std::clamp(x, -1.0, 1.0) * 32767));
  };
  for (std::size_t i = 0; i < left.size(); ++i) {
    Put16(out, sample(left[i]));
    if (right) Put16(out, sample((*right)[i]));
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvalix-audiogen OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  bool ok = true;

  struct Effect {
    const char* name;
    std::vector<double> (*make)();
    double peak;
  };
  const Effect effects[] = {
      {"ButtonClick", ButtonClick, 0.5},  // the most frequent sound: kept modest
      {"Victory", Victory, 0.85},
      {"VictoryButton", VictoryButton, 0.9},  // played at half volume by the goal
      {"Spring", Spring, 0.75},
      {"Star_1", [] { return Star(0); }, 0.8},
      {"Star_2", [] { return Star(1); }, 0.8},
      {"Star_3", [] { return Star(2); }, 0.8},
      {"VictoryButtonClick", VictoryButtonClick, 0.85},
  };
  for (const Effect& e : effects) {
    std::vector<double> v = e.make();
    Finish(v, e.peak, 0.02);
    ok &= WriteWav(dir / (std::string(e.name) + ".wav"), v, nullptr);
    std::printf("%-20s %6.2f s\n", e.name, static_cast<double>(v.size()) / kRate);
  }

  struct Track {
    const char* name;
    Stereo (*make)();
  };
  const Track tracks[] = {{"Bgm_1", SunnyHop}, {"Bgm_2", LazyClouds}, {"Bgm_3", BouncyGears}};
  for (const Track& t : tracks) {
    Stereo s = t.make();
    FinishMusic(s, 0.7);
    ok &= WriteWav(dir / (std::string(t.name) + ".wav"), s.left, &s.right);
    std::printf("%-20s %6.2f s\n", t.name, static_cast<double>(s.left.size()) / kRate);
  }
  return ok ? 0 : 1;
}
