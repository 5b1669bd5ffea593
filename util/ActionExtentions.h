#pragma once
// ActionExtentions::SafeInvoke: calls a callback (zero to three arguments) or
// an event (zero to two arguments) when it is set, and does nothing when it
// is not, so a caller never checks an optional callback itself.
//
//   ActionExtentions::SafeInvoke(onDone);            // std::function<void()>
//   ActionExtentions::SafeInvoke(onProgress, 0.5f);  // std::function<void(float)>
#include <functional>
#include <utility>

#include "util/MyGameEvent.h"

namespace OstrinUtilities {

struct ActionExtentions {
  template <class... Params, class... Args>
  static void SafeInvoke(const std::function<void(Params...)>& action, Args&&... args) {
    static_assert(sizeof...(Params) <= 3, "callbacks take at most three arguments");
    if (action) action(std::forward<Args>(args)...);
  }

  template <class... Params, class... Args>
  static void SafeInvoke(const MyGameEvent<Params...>& event, Args&&... args) {
    static_assert(sizeof...(Params) <= 2, "events take at most two arguments");
    event.Invoke(std::forward<Args>(args)...);
  }

  /// An event that may not exist.
  template <class... Params, class... Args>
  static void SafeInvoke(const MyGameEvent<Params...>* event, Args&&... args) {
    if (event) SafeInvoke(*event, std::forward<Args>(args)...);
  }
};

}  // namespace OstrinUtilities
