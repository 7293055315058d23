#pragma once
// Decodes PNG pictures into SDL surfaces on a few worker threads: the pictures a frame needs
// (the full-screen background above all, tens of milliseconds on its own) decode side by side,
// and can start while the window is still opening. Making textures of them stays with the
// renderer's thread. The workers never log: a failure is handed to whoever takes the picture.

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace kx {

class PictureLoader {
 public:
  /// `workers` threads decode; with 0, every picture is decoded by Take on the caller's thread.
  explicit PictureLoader(int workers = DefaultWorkers());
  /// Waits for the pictures being decoded and frees the ones never taken.
  ~PictureLoader();
  PictureLoader(const PictureLoader&) = delete;
  PictureLoader& operator=(const PictureLoader&) = delete;

  /// A few workers, leaving a core to the game and the renderer; none in the page.
  static int DefaultWorkers();

  /// Starts decoding `file` unless it is already asked for. Any thread may ask.
  void Request(const std::string& file);
  /// The decoded picture of `file`, owned by the caller: waits while a worker decodes it, and
  /// decodes it here when no worker has started on it. Null when the file cannot be read or
  /// is not a picture, with `error` saying why.
  SDL_Surface* Take(const std::string& file, std::string& error);

 private:
  struct Picture {
    bool started = false;  // a worker has taken it from the queue
    bool done = false;
    SDL_Surface* surface = nullptr;
    std::string error;
  };
  void Work();
  static SDL_Surface* Decode(const std::string& file, std::string& error);

  std::mutex mutex_;  // guards everything below but `workers_`
  std::condition_variable queued_, decoded_;
  std::deque<std::string> queue_;
  std::map<std::string, Picture> pictures_;  // asked for and not yet taken
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace kx
