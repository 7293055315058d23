#pragma once
// Turns a member function into an `Operation` the automation driver can call with JSON
// arguments. Arguments may be int, float, bool, text or an enum (given as its integer);
// results may be nothing, those kinds, or an object or component (answered as its path).

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/scene/fields.h"

namespace kx::detail {

template <class A>
using Bare = std::remove_cvref_t<A>;

template <class A>
constexpr char KindOf() {
  using T = Bare<A>;
  if constexpr (std::is_same_v<T, bool>)
    return 'b';
  else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
    return 'i';
  else if constexpr (std::is_floating_point_v<T>)
    return 'f';
  else {
    static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>,
                  "operation arguments are int, float, bool, enum or text");
    return 's';
  }
}

template <class A>
Bare<A> FromJson(const nlohmann::json& j) {
  using T = Bare<A>;
  if constexpr (std::is_same_v<T, bool>)
    return j.get<bool>();
  else if constexpr (std::is_enum_v<T>)
    return static_cast<T>(FromJson<int>(j));
  else if constexpr (std::is_integral_v<T>) {
    // An integer the parameter cannot hold is refused before the call, never wrapped.
    const bool fits =
        j.is_number_unsigned()
            ? j.get<unsigned long long>() <=
                  static_cast<unsigned long long>(std::numeric_limits<T>::max())
            : j.get<long long>() >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                  j.get<long long>() <= static_cast<long long>(std::numeric_limits<T>::max());
    if (!fits) throw std::out_of_range("integer argument out of range");
    return static_cast<T>(j.get<long long>());
  } else if constexpr (std::is_floating_point_v<T>)
    return j.get<T>();
  else if constexpr (std::is_same_v<T, std::string_view>)
    return j.get_ref<const std::string&>();
  else
    return j.get<std::string>();
}

std::string PathOfObject(const GameObject* object);

template <class R>
nlohmann::json ToJson(const R& r) {
  using T = Bare<R>;
  if constexpr (std::is_enum_v<T>)
    return static_cast<int>(r);
  else if constexpr (std::is_pointer_v<T>) {
    if (!r) return nullptr;
    if constexpr (std::is_base_of_v<Component, std::remove_pointer_t<T>>)
      return PathOfObject(&r->gameObject());
    else
      return PathOfObject(r);
  } else {
    return nlohmann::json(r);
  }
}

}  // namespace kx::detail

namespace kx::detail {

/// An Operation calling `f` with arguments of types A... read from JSON.
template <class R, class... A, class F>
kx::Operation MakeOperation(F f) {
  kx::Operation op;
  op.kinds = std::string{KindOf<A>()...};
  op.call = [f](const nlohmann::json& args) -> nlohmann::json {
    return [&]<std::size_t... I>(std::index_sequence<I...>)->nlohmann::json {
      if constexpr (std::is_void_v<R>) {
        f(FromJson<A>(args[I])...);
        return nullptr;
      } else {
        return ToJson(f(FromJson<A>(args[I])...));
      }
    }
    (std::index_sequence_for<A...>{});
  };
  return op;
}

}  // namespace kx::detail

namespace kx {

template <class C, class R, class... A>
void FieldVisitor::Op(std::string_view name, C* self, R (C::*fn)(A...)) {
  if (!WantsOperations()) return;
  Operation(name, detail::MakeOperation<R, A...>(
                      [self, fn](A... a) -> R { return (self->*fn)(std::forward<A>(a)...); }));
}

template <class C, class R, class... A>
void FieldVisitor::Op(std::string_view name, C* self, R (C::*fn)(A...) const) {
  if (!WantsOperations()) return;
  Operation(name, detail::MakeOperation<R, A...>(
                      [self, fn](A... a) -> R { return (self->*fn)(std::forward<A>(a)...); }));
}

template <class C, class R>
void FieldVisitor::Prop(std::string_view name, C* self, R (C::*getter)() const) {
  if (!WantsOperations()) return;
  kx::Operation op = detail::MakeOperation<R>([self, getter]() -> R { return (self->*getter)(); });
  op.property = true;
  Operation(name, std::move(op));
}

}  // namespace kx
