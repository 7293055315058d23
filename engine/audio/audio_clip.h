#pragma once
// A sound clip: one sound file, named by resource path ("Audio/ButtonClick" is
// content/Audio/ButtonClick.wav or .ogg) and loaded once by the backend. Its length comes from
// the file's header, so a headless run knows how long a sound lasts without decoding it.

#include <filesystem>
#include <optional>
#include <string>

namespace kx {

struct AudioFileInfo {
  int sampleRate = 0;
  int channels = 0;
  /// Playing time in seconds.
  double seconds = 0;
};

/// Reads the header of a WAV (integer or float PCM) or Ogg Vorbis file; nullopt when the file
/// is missing, of another kind or cut short. Reads the whole file for Ogg (the length sits in
/// its last page), only the header for WAV.
std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file);

class AudioClip {
 public:
  AudioClip(std::string path, std::filesystem::path file, AudioFileInfo info)
      : path_(std::move(path)), file_(std::move(file)), info_(info) {}
  virtual ~AudioClip() = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// The resource path it was asked for ("Audio/Bgm_1").
  const std::string& path() const { return path_; }
  const std::filesystem::path& file() const { return file_; }
  const AudioFileInfo& info() const { return info_; }
  /// Seconds.
  double length() const { return info_.seconds; }

 private:
  std::string path_;
  std::filesystem::path file_;
  AudioFileInfo info_;
};

}  // namespace kx
