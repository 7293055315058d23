#pragma once
// The automation driver: one JSON command per line in, one JSON answer per line out, in
// order. Rooms add their own commands; unknown commands and bad arguments answer
// {"ok":false,"error":"..."} and change nothing.

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace kx {

/// {"ok":true,"value":value}; a null value is left out.
nlohmann::json AutomationOk(nlohmann::json value = nullptr);
/// {"ok":false,"error":error}
nlohmann::json AutomationError(std::string error);

class Automation {
 public:
  /// A command handler gets the whole command object and returns the whole answer.
  using Handler = std::function<nlohmann::json(const nlohmann::json& command)>;

  /// Answers commands whose "cmd" is `name`; a later handler of the same name replaces it.
  void AddCommand(std::string name, Handler handler);
  /// Answers one command line (never throws).
  nlohmann::json HandleLine(std::string_view line);
  /// Reads commands until end of input or "quit"; returns the exit code.
  int Run(std::istream& in, std::ostream& out);
  /// Set by the "quit" handler.
  void RequestQuit() { quit_ = true; }

 private:
  std::map<std::string, Handler, std::less<>> commands_;
  bool quit_ = false;
};

}  // namespace kx
