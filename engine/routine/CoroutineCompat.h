#pragma once
// The coroutine vocabulary of the routines on every toolchain the game is
// built with. GCC 12 and clang 16 have <coroutine>; the libc++ of
// Emscripten's clang 14 has only <experimental/coroutine>, whose names are
// brought into std here so the routine code reads the same everywhere.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
