#pragma once
// Field visitors over JSON: the reader fills declared fields from JSON (templates,
// configuration assets), the writer turns them into JSON (cloning, the automation driver).

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/scene/fields.h"

namespace kx {

class Resources;

/// Parses JSON text with a nesting limit (deep nesting overflows the stack in copies and
/// dumps). On failure returns nullopt and sets `error` to a message with line and column.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error);

struct JsonReadContext {
  /// Where the values come from, for error messages: "file: object path: Component".
  std::string where;
  /// Resolves a reference value to its target; false when the value names nothing.
  std::function<bool(const nlohmann::json& ref, GameObject*& target)> resolve;
  /// Lets a nested record name a configuration asset by resource path instead of inline.
  Resources* resources = nullptr;
};

class JsonReader final : public FieldVisitor {
 public:
  JsonReader(const nlohmann::json& node, const JsonReadContext& context, std::string prefix = {});

  void Value(std::string_view name, bool& v) override;
  void Value(std::string_view name, int& v) override;
  void RangedValue(std::string_view name, int& v, IntRange range) override;
  void Value(std::string_view name, float& v) override;
  void Value(std::string_view name, std::string& v) override;
  void Value(std::string_view name, Vec2& v) override;
  void Value(std::string_view name, Vec3& v) override;
  void Value(std::string_view name, Color& v) override;
  void Ref(std::string_view name, RefField& ref) override;
  void Nested(std::string_view name, Reflectable& record) override;
  void List(std::string_view name, ListField& list) override;

  /// Keys of the object that no declared field took, e.g. a misspelt field name.
  std::vector<std::string> UnusedKeys(const std::set<std::string>& ignored = {}) const;
  /// True when any value was of the wrong kind (each was logged).
  bool failed() const { return failed_; }
  /// Fields with these names are read from "$" + name: a component's entry already uses
  /// "type" and "enabled" for itself.
  void EscapeKeys(std::set<std::string, std::less<>> keys) { escaped_ = std::move(keys); }

 private:
  const nlohmann::json* Find(std::string_view name);
  void Fail(std::string_view name, std::string_view what);
  template <class T, class Fn>
  void Read(std::string_view name, T& v, Fn convert);

  const nlohmann::json& node_;
  const JsonReadContext& context_;
  std::string prefix_;
  std::set<std::string> used_;
  std::set<std::string, std::less<>> escaped_;
  bool failed_ = false;
};

class JsonWriter final : public FieldVisitor {
 public:
  /// `encodeRef` turns a reference target (null for none) into its JSON form.
  JsonWriter(nlohmann::json& out, std::function<nlohmann::json(GameObject*)> encodeRef);

  void Value(std::string_view name, bool& v) override { Put(name, v); }
  void Value(std::string_view name, int& v) override { Put(name, v); }
  void Value(std::string_view name, float& v) override { Put(name, v); }
  void Value(std::string_view name, std::string& v) override { Put(name, v); }
  void Value(std::string_view name, Vec2& v) override;
  void Value(std::string_view name, Vec3& v) override;
  void Value(std::string_view name, Color& v) override;
  void Ref(std::string_view name, RefField& ref) override;
  void Nested(std::string_view name, Reflectable& record) override;
  void List(std::string_view name, ListField& list) override;
  /// Fields with these names are written as "$" + name (see JsonReader::EscapeKeys).
  void EscapeKeys(std::set<std::string, std::less<>> keys) { escaped_ = std::move(keys); }

 private:
  void Put(std::string_view name, nlohmann::json value);
  std::set<std::string, std::less<>> escaped_;

  nlohmann::json& out_;
  std::function<nlohmann::json(GameObject*)> encodeRef_;
};

}  // namespace kx
