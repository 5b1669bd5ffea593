#pragma once
// engine::WeakCall: a callback bound to an object that may be destroyed
// before the callback runs (a tween's or a sequence's callback, a button's
// listener, an ad's answer). It holds an engine::Ref, never the pointer:
// while the object lives, a call goes through to it; once the object is
// destroyed, a call does nothing.
//
//   seq.AppendCallback(engine::WeakCall(this, &ClearUI::FadeInButtons));
//   button.onClick.AddListener(engine::WeakCall(this, [i](Dialog& d) { d.OnClickButton(i); }));
//
// The bound function is a member function of T or any callable that takes a
// T& first; the call's arguments follow it, forwarded as given, and its
// result is returned. A dropped call returns a value-initialised result
// (false, 0, an empty string), so a callback that answers a question needs
// a result type whose empty value means "no".
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/scene/Ref.h"

namespace engine {

template <class T, class F>
class WeakCallback {
 public:
  WeakCallback(Ref<T> object, F function) : object_(object), function_(std::move(function)) {}

  template <class... Args>
  auto operator()(Args&&... args) const -> std::invoke_result_t<const F&, T&, Args&&...> {
    using Result = std::invoke_result_t<const F&, T&, Args&&...>;
    T* object = object_.get();
    if (object == nullptr) {
      if constexpr (std::is_void_v<Result>) {
        return;
      } else {
        return Result{};
      }
    }
    return std::invoke(function_, *object, std::forward<Args>(args)...);
  }

 private:
  Ref<T> object_;
  F function_;
};

/// `function` (a member function of T, or a callable taking T& first) bound
/// to `object` for as long as the object lives.
template <class T, class F>
[[nodiscard]] WeakCallback<T, std::decay_t<F>> WeakCall(T* object, F&& function) {
  return WeakCallback<T, std::decay_t<F>>(Ref<T>(object), std::forward<F>(function));
}

/// The same, for an object already held by a Ref.
template <class T, class F>
[[nodiscard]] WeakCallback<T, std::decay_t<F>> WeakCall(Ref<T> object, F&& function) {
  return WeakCallback<T, std::decay_t<F>>(object, std::forward<F>(function));
}

}  // namespace engine
