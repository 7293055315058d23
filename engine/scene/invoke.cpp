/*
 * Calls a component's operation by name in three steps: VisitFields is run with a visitor that
 * keeps only matching operations, their kinds are scored against the JSON arguments, and the best
 * one is called. The list is rebuilt on every call, so nothing is cached between calls.
 */
#include "engine/scene/invoke.h"

#include "engine/scene/component.h"

namespace kx {

namespace {

using nlohmann::json;

class OperationCollector final : public FieldVisitor {
 public:
  explicit OperationCollector(std::string_view wanted) : wanted_(wanted) {}
  void Value(std::string_view, bool&) override {}
  void Value(std::string_view, int&) override {}
  void Value(std::string_view, float&) override {}
  void Value(std::string_view, std::string&) override {}
  void Value(std::string_view, Vec2&) override {}
  void Value(std::string_view, Vec3&) override {}
  void Value(std::string_view, Color&) override {}
  void Ref(std::string_view, RefField&) override {}
  void Nested(std::string_view, Reflectable&) override {}
  void List(std::string_view, ListField&) override {}
  // Op and Prop return early unless this is true, so without it nothing would be collected.
  bool WantsOperations() const override { return true; }
  void Operation(std::string_view name, kx::Operation op) override {
    if (name == wanted_) found.push_back(std::move(op));
  }
  std::vector<kx::Operation> found;

 private:
  std::string_view wanted_;
};

// 2: exact kind, 1: an integer where a float is wanted, 0: no match.
int Match(char kind, const json& arg) {
  switch (kind) {
    case 'i':
      return arg.is_number_integer() ? 2 : 0;
    case 'f':
      return arg.is_number_float() ? 2 : (arg.is_number_integer() ? 1 : 0);
    case 'b':
      return arg.is_boolean() ? 2 : 0;
    case 's':
      return arg.is_string() ? 2 : 0;
  }
  return 0;
}

}  // namespace

std::vector<Operation> FindOperations(Component& c, std::string_view name) {
  OperationCollector collector(name);
  c.VisitFields(collector);
  return std::move(collector.found);
}

const Operation* ChooseOverload(const std::vector<Operation>& ops, const json& args) {
  const Operation* best = nullptr;
  // Starts below zero so that an operation without arguments, which scores 0, can still win.
  int bestScore = -1;
  for (const Operation& op : ops) {
    if (op.kinds.size() != args.size()) continue;
    int score = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
      const int m = Match(op.kinds[i], args[i]);
      if (m == 0) {
        score = -1;
        break;
      }
      score += m;
    }
    // For [1, 2.5], kinds "ff" score 1 + 2 = 3 and "if" 2 + 2 = 4, so "if" wins. On a tie the one
    // declared first stays.
    if (score > bestScore) {
      bestScore = score;
      best = &op;
    }
  }
  return bestScore >= 0 ? best : nullptr;
}

std::optional<json> Invoke(Component& c, std::string_view name, const json& args,
                           std::string& error) {
  // Must live until the call below, since the chosen overload points into it.
  const std::vector<Operation> ops = FindOperations(c, name);
  if (ops.empty()) {
    error = "no operation " + std::string(c.TypeName()) + "." + std::string(name);
    return std::nullopt;
  }
  const Operation* op = ChooseOverload(ops, args);
  if (!op) {
    error = "no overload of " + std::string(c.TypeName()) + "." + std::string(name) + " takes " +
            args.dump();
    return std::nullopt;
  }
  // An integer outside the parameter's range throws here instead of setting `error`. A void
  // operation gives JSON null, which is distinct from nullopt.
  return op->call(args);
}

}  // namespace kx
