#include "engine/resources/json_fields.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"

namespace kx {

namespace {
constexpr int kMaxJsonDepth = 96;

// Depth of brackets outside strings.
bool NestingWithinLimit(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > kMaxJsonDepth) return false;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return true;
}

std::string KindName(const nlohmann::json& j) { return j.type_name(); }
}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error) {
  if (!NestingWithinLimit(text)) {
    error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // The library's message already carries "line L, column C".
    error = e.what();
    if (auto at = error.find("parse error at "); at != std::string::npos) error = error.substr(at);
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double ("1e999") is an out-of-range error, not a parse error.
    error = e.what();
    if (auto at = error.find("] "); at != std::string::npos) error = error.substr(at + 2);
    return std::nullopt;
  }
}

// --- Reader ----------------------------------------------------------------------------

JsonReader::JsonReader(const nlohmann::json& node, const JsonReadContext& context,
                       std::string prefix)
    : node_(node), context_(context), prefix_(std::move(prefix)) {}

const nlohmann::json* JsonReader::Find(std::string_view name) {
  if (name.empty()) return &node_;  // a list element: the node is the value
  if (!node_.is_object()) return nullptr;
  const std::string key = escaped_.contains(name) ? "$" + std::string(name) : std::string(name);
  auto it = node_.find(key);
  if (it == node_.end()) return nullptr;
  used_.insert(key);
  return &*it;
}

void JsonReader::Fail(std::string_view name, std::string_view what) {
  failed_ = true;
  log::Error(context_.where + ": field '" + prefix_ + std::string(name) +
             "': " + std::string(what));
}

template <class T, class Fn>
void JsonReader::Read(std::string_view name, T& v, Fn convert) {
  const nlohmann::json* j = Find(name);
  if (!j) return;
  std::string problem;
  if (!convert(*j, v, problem)) Fail(name, problem);
}

void JsonReader::Value(std::string_view name, bool& v) {
  Read(name, v, [](const nlohmann::json& j, bool& out, std::string& p) {
    if (!j.is_boolean()) return p = "expected true or false, found " + KindName(j), false;
    out = j.get<bool>();
    return true;
  });
}

void JsonReader::Value(std::string_view name, int& v) {
  Read(name, v, [](const nlohmann::json& j, int& out, std::string& p) {
    if (!j.is_number_integer()) return p = "expected an integer, found " + KindName(j), false;
    // Unsigned first: a huge unsigned value would read as a negative signed one.
    const bool fits = j.is_number_unsigned()
                          ? j.get<std::uint64_t>() <= std::uint64_t{INT_MAX}
                          : j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
    if (!fits) return p = "integer " + j.dump() + " is out of range", false;
    out = j.get<int>();
    return true;
  });
}

void JsonReader::RangedValue(std::string_view name, int& v, IntRange range) {
  int read = v;
  const bool failedBefore = failed_;
  failed_ = false;
  Value(name, read);
  const bool unreadable = failed_;
  failed_ = failedBefore || unreadable;
  if (unreadable || (read >= range.low && read <= range.high)) {
    if (!unreadable) v = read;
    return;
  }
  v = std::clamp(read, range.low, range.high);
  Fail(name, std::to_string(read) + " is outside " + std::to_string(range.low) + " to " +
                 std::to_string(range.high) + ", which the content allows; using " +
                 std::to_string(v));
}

namespace {
// A number as a float; false when it is out of a float's range (the conversion is undefined).
bool ToFloat(const nlohmann::json& j, float& out) {
  const double d = j.get<double>();
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
  out = static_cast<float>(d);
  return true;
}
}  // namespace

void JsonReader::Value(std::string_view name, float& v) {
  Read(name, v, [](const nlohmann::json& j, float& out, std::string& p) {
    if (!j.is_number()) return p = "expected a number, found " + KindName(j), false;
    if (!ToFloat(j, out)) return p = "number " + j.dump() + " is out of range", false;
    return true;
  });
}

void JsonReader::Value(std::string_view name, std::string& v) {
  Read(name, v, [](const nlohmann::json& j, std::string& out, std::string& p) {
    if (!j.is_string()) return p = "expected a text, found " + KindName(j), false;
    out = j.get<std::string>();
    return true;
  });
}

namespace {
bool ReadFloats(const nlohmann::json& j, float* out, std::size_t min, std::size_t max,
                std::string& p) {
  if (!j.is_array() || j.size() < min || j.size() > max) {
    p = "expected a list of " + std::to_string(min) +
        (min == max ? "" : " to " + std::to_string(max)) + " numbers";
    return false;
  }
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return p = "expected numbers in the list", false;
    if (!ToFloat(j[i], out[i])) return p = "number " + j[i].dump() + " is out of range", false;
  }
  return true;
}
}  // namespace

void JsonReader::Value(std::string_view name, Vec2& v) {
  Read(name, v, [](const nlohmann::json& j, Vec2& out, std::string& p) {
    float f[2];
    if (!ReadFloats(j, f, 2, 2, p)) return false;
    out = {f[0], f[1]};
    return true;
  });
}

void JsonReader::Value(std::string_view name, Vec3& v) {
  Read(name, v, [](const nlohmann::json& j, Vec3& out, std::string& p) {
    float f[3] = {0, 0, 0};
    if (!ReadFloats(j, f, 2, 3, p)) return false;
    out = {f[0], f[1], f[2]};
    return true;
  });
}

void JsonReader::Value(std::string_view name, Color& v) {
  Read(name, v, [](const nlohmann::json& j, Color& out, std::string& p) {
    if (j.is_string()) {
      // "#RRGGBB" or "#RRGGBBAA"
      const std::string s = j.get<std::string>();
      unsigned r = 0, g = 0, b = 0, a = 255;
      const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                      std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3 &&
                      (s.size() == 7 || std::sscanf(s.c_str() + 7, "%2x", &a) == 1);
      if (!ok) return p = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"", false;
      out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
      return true;
    }
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, f, 3, 4, p)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
  });
}

void JsonReader::Ref(std::string_view name, RefField& ref) {
  const nlohmann::json* j = Find(name);
  if (!j) return;
  if (j->is_null()) {
    ref.Set(nullptr);
    return;
  }
  GameObject* target = nullptr;
  if (!context_.resolve || !context_.resolve(*j, target)) {
    Fail(name, "names no object (" + j->dump() + ")");
    return;
  }
  if (!ref.Set(target)) Fail(name, "the object " + j->dump() + " has no component of that kind");
}

void JsonReader::Nested(std::string_view name, Reflectable& record) {
  const nlohmann::json* j = Find(name);
  if (!j) return;
  if (j->is_string() && context_.resources) {
    // A configuration asset named by its resource path.
    context_.resources->LoadConfig(j->get<std::string>(), record);
    return;
  }
  if (!j->is_object()) {
    Fail(name, "expected an object, found " + KindName(*j));
    return;
  }
  JsonReader inner(*j, context_, prefix_ + std::string(name) + ".");
  record.VisitFields(inner);
  failed_ |= inner.failed();
  for (const std::string& key : inner.UnusedKeys()) {
    log::Warning(context_.where + ": unknown field '" + prefix_ + std::string(name) + "." + key +
                 "'");
  }
}

void JsonReader::List(std::string_view name, ListField& list) {
  const nlohmann::json* j = Find(name);
  if (!j) return;
  if (!j->is_array()) {
    Fail(name, "expected a list, found " + KindName(*j));
    return;
  }
  list.resize(j->size());
  for (std::size_t i = 0; i < j->size(); ++i) {
    JsonReader element((*j)[i], context_,
                       prefix_ + std::string(name) + "[" + std::to_string(i) + "]");
    list.VisitElement(element, i);
    failed_ |= element.failed();
  }
}

std::vector<std::string> JsonReader::UnusedKeys(const std::set<std::string>& ignored) const {
  std::vector<std::string> out;
  if (!node_.is_object()) return out;
  for (auto it = node_.begin(); it != node_.end(); ++it) {
    if (!used_.count(it.key()) && !ignored.count(it.key())) out.push_back(it.key());
  }
  return out;
}

// --- Writer ----------------------------------------------------------------------------

JsonWriter::JsonWriter(nlohmann::json& out, std::function<nlohmann::json(GameObject*)> encodeRef)
    : out_(out), encodeRef_(std::move(encodeRef)) {}

void JsonWriter::Put(std::string_view name, nlohmann::json value) {
  if (name.empty())
    out_ = std::move(value);
  else if (escaped_.contains(name))
    out_["$" + std::string(name)] = std::move(value);
  else
    out_[std::string(name)] = std::move(value);
}

void JsonWriter::Value(std::string_view name, Vec2& v) { Put(name, {v.x, v.y}); }
void JsonWriter::Value(std::string_view name, Vec3& v) { Put(name, {v.x, v.y, v.z}); }
void JsonWriter::Value(std::string_view name, Color& v) { Put(name, {v.r, v.g, v.b, v.a}); }

void JsonWriter::Ref(std::string_view name, RefField& ref) { Put(name, encodeRef_(ref.object())); }

void JsonWriter::Nested(std::string_view name, Reflectable& record) {
  nlohmann::json inner = nlohmann::json::object();
  JsonWriter w(inner, encodeRef_);
  record.VisitFields(w);
  Put(name, std::move(inner));
}

void JsonWriter::List(std::string_view name, ListField& list) {
  nlohmann::json arr = nlohmann::json::array();
  for (std::size_t i = 0; i < list.size(); ++i) {
    nlohmann::json element;
    JsonWriter w(element, encodeRef_);
    list.VisitElement(w, i);
    arr.push_back(std::move(element));
  }
  Put(name, std::move(arr));
}

}  // namespace kx
