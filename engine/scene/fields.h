#pragma once
// Declared fields. Every component and configuration asset lists its authored and inspectable
// fields once, in `VisitFields`; the same list loads templates, clones live objects, answers the
// automation driver and names the field in error messages:
//
//   void VisitFields(kx::FieldVisitor& v) override {
//     v("rotateSpeed", rotateSpeed);
//     v("ball", ball);                       // a Handle<...>: a reference by path
//     v.Op("GameStart", this, &StageManager::GameStart);
//   }

#include <concepts>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/handle.h"

namespace kx {

class FieldVisitor;
class GameObject;
class Component;

/// A record with declared fields: components and configuration assets.
class Reflectable {
 public:
  virtual ~Reflectable() = default;
  virtual void VisitFields(FieldVisitor&) {}
};

/// A reference field seen without its target type.
class RefField {
 public:
  virtual GameObject* object() const = 0;
  /// Points the field at `target` (for a component reference, at its component of the field's
  /// type); false when the object has no such component.
  virtual bool Set(GameObject* target) = 0;

 protected:
  ~RefField() = default;
};

/// A list field seen without its element type.
class ListField {
 public:
  virtual std::size_t size() const = 0;
  virtual void resize(std::size_t n) = 0;
  virtual void VisitElement(FieldVisitor& v, std::size_t i) = 0;

 protected:
  ~ListField() = default;
};

/// An operation the automation driver may call. `kinds` are the argument kinds, used to pick
/// among overloads: 'i' int, 'f' float, 'b' bool, 's' text.
struct Operation {
  std::string kinds;
  /// A read-only property: no arguments, read with the driver's "get" like a field.
  bool property = false;
  std::function<nlohmann::json(const nlohmann::json& args)> call;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

/// The values an authored int may take for the content to work (a count that sizes a loop, a
/// divisor): loading clamps a value outside it, with an error naming the field.
struct IntRange {
  int low;
  int high;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Value(std::string_view name, bool& v) = 0;
  virtual void Value(std::string_view name, int& v) = 0;
  /// Only loading checks the range; every other visitor sees a plain int.
  virtual void RangedValue(std::string_view name, int& v, IntRange) { Value(name, v); }
  virtual void Value(std::string_view name, float& v) = 0;
  virtual void Value(std::string_view name, std::string& v) = 0;
  virtual void Value(std::string_view name, Vec2& v) = 0;
  virtual void Value(std::string_view name, Vec3& v) = 0;
  virtual void Value(std::string_view name, Color& v) = 0;
  virtual void Ref(std::string_view name, RefField& ref) = 0;
  virtual void Nested(std::string_view name, Reflectable& record) = 0;
  virtual void List(std::string_view name, ListField& list) = 0;
  /// Operations only matter to the automation driver; other visitors skip them.
  virtual void Operation(std::string_view, kx::Operation) {}
  virtual bool WantsOperations() const { return false; }

  /// The one entry point components use: routes a field to the overload for its type.
  template <class T>
  void operator()(std::string_view name, T& value);
  void operator()(std::string_view name, int& value, IntRange range) {
    RangedValue(name, value, range);
  }

  template <class C, class R, class... A>
  void Op(std::string_view name, C* self, R (C::*fn)(A...));
  template <class C, class R, class... A>
  void Op(std::string_view name, C* self, R (C::*fn)(A...) const);
  /// A read-only property, answered by the driver's "get" beside the fields.
  template <class C, class R>
  void Prop(std::string_view name, C* self, R (C::*getter)() const);
};

namespace detail {

template <class T>
class HandleField final : public RefField {
 public:
  explicit HandleField(Handle<T>& h) : h_(h) {}
  GameObject* object() const override;
  bool Set(GameObject* target) override;

 private:
  Handle<T>& h_;
};

template <class V>
class VectorField final : public ListField {
 public:
  explicit VectorField(V& v) : v_(v) {}
  std::size_t size() const override { return v_.size(); }
  void resize(std::size_t n) override { v_.resize(n); }
  void VisitElement(FieldVisitor& visitor, std::size_t i) override {
    if constexpr (std::is_same_v<typename V::value_type, bool>) {
      bool b = v_[i];
      visitor("", b);
      v_[i] = b;
    } else {
      visitor("", v_[i]);
    }
  }

 private:
  V& v_;
};

}  // namespace detail

template <class T>
void FieldVisitor::operator()(std::string_view name, T& value) {
  if constexpr (std::is_enum_v<T>) {
    int i = static_cast<int>(value);
    Value(name, i);
    value = static_cast<T>(i);
  } else if constexpr (IsVector<T>::value) {
    detail::VectorField<T> list(value);
    List(name, list);
  } else if constexpr (std::is_base_of_v<Reflectable, T>) {
    Nested(name, value);
  } else if constexpr (requires {
                         typename T::element_type;
                         value.get();
                       }) {
    detail::HandleField<typename T::element_type> ref(value);
    Ref(name, ref);
  } else {
    Value(name, value);
  }
}

}  // namespace kx
