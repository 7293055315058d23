#pragma once
// The real `korvalix` binary as a child process on pipes: one command line in, one answer
// line out, and a way to kill it hard.

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gametest {

class KorvalixProcess {
 public:
  /// Starts KX_KORVALIX_BIN with `args`; its stderr goes nowhere.
  explicit KorvalixProcess(const std::vector<std::string>& args);
  /// Kills a child that is still running.
  ~KorvalixProcess();
  KorvalixProcess(const KorvalixProcess&) = delete;
  KorvalixProcess& operator=(const KorvalixProcess&) = delete;

  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  /// Writes `line` and a newline, reads one answer line (10 s at most); null on failure.
  nlohmann::json Send(const std::string& line);
  /// Writes `line` and a newline without waiting for an answer.
  void Write(const std::string& line);
  /// Reads one line (10 s at most); empty when the output ends or nothing comes.
  std::string ReadLine();
  /// Sends `signal` and reaps the child; its wait status.
  int Kill(int signal);
  /// Closes its input and waits (10 s at most, then kills it) for it to end; its wait status.
  int Wait();

 private:
  pid_t pid_ = -1;
  int in_ = -1;   // the child's stdin
  int out_ = -1;  // the child's stdout
  std::string buffer_;
};

}  // namespace gametest
