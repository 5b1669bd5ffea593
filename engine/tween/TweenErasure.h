#pragma once
// Type erasure for the values tweens write and read. A setter or getter
// lambda becomes a plain function pointer plus 16 bytes of context, so the
// per-frame walk calls it without a virtual call or a heap hop:
//
//   ErasedFn set = EraseSetter<decltype(fn), float>(fn, false);
//   ErasedCtx ctx;
//   std::memcpy(ctx.bytes, set.ctx, sizeof ctx.bytes);
//   reinterpret_cast<SetFn>(set.invoke)(ctx, 0.5f);
//
// Small trivially copyable callables (a lambda capturing a pointer or a Ref)
// live inline in the context; anything else is boxed on the heap once, when
// the tween is made, and the box is owned by the ErasedFn.
//
// Also here: the component view of the vector types a tween can run
// (Vector2, Vector3, Vector4, Color), as flat float arrays.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/math/Math.h"

namespace engine::tween_detail {

inline constexpr size_t kInlineBytes = 16;

/// The context of an erased setter, handed to it by value: two words that
/// travel in registers, so the call stores nothing to read back, and the
/// setter may move the storage the context came from (add tweens, grow the
/// pool) while it runs.
struct alignas(8) ErasedCtx {
  unsigned char bytes[kInlineBytes];
};
using SetFn = void (*)(ErasedCtx ctx, float value);
using GetFn = float (*)(const void* ctx);

template <class F>
inline constexpr bool kFitsInline =
    sizeof(F) <= kInlineBytes &&
    alignof(F) <= 8 && std::is_trivially_copyable_v<F>&& std::is_trivially_destructible_v<F>;

/// A callable stored as a function pointer and 16 bytes of context: inline
/// when it is small and trivially copyable, otherwise boxed on the heap at
/// creation, owned by `box`. `invoke` is a SetFn or a GetFn, cast back by
/// whoever made it.
struct ErasedFn {
  using Any = void (*)();
  Any invoke = nullptr;
  alignas(8) unsigned char ctx[kInlineBytes] = {};
  std::shared_ptr<void> box;
};

/// Erases `f(Arg)`; with `rounds` the float is rounded to the nearest
/// integer before it is converted to Arg.
template <class F, class Arg>
ErasedFn EraseSetter(F f, bool rounds) {
  ErasedFn e;
  if constexpr (kFitsInline<F>) {
    new (e.ctx) F(std::move(f));
    if (rounds) {
      e.invoke = reinterpret_cast<ErasedFn::Any>(+[](ErasedCtx c, float v) {
        (*std::launder(reinterpret_cast<F*>(c.bytes)))(static_cast<Arg>(std::lround(v)));
      });
    } else {
      e.invoke = reinterpret_cast<ErasedFn::Any>(
          +[](ErasedCtx c, float v) { (*std::launder(reinterpret_cast<F*>(c.bytes)))(static_cast<Arg>(v)); });
    }
  } else {
    auto box = std::make_shared<F>(std::move(f));
    F* raw = box.get();
    std::memcpy(e.ctx, &raw, sizeof raw);
    e.box = std::move(box);
    if (rounds) {
      e.invoke = reinterpret_cast<ErasedFn::Any>(+[](ErasedCtx c, float v) {
        F* boxed;
        std::memcpy(&boxed, c.bytes, sizeof boxed);
        (*boxed)(static_cast<Arg>(std::lround(v)));
      });
    } else {
      e.invoke = reinterpret_cast<ErasedFn::Any>(+[](ErasedCtx c, float v) {
        F* boxed;
        std::memcpy(&boxed, c.bytes, sizeof boxed);
        (*boxed)(static_cast<Arg>(v));
      });
    }
  }
  return e;
}

/// Erases `f()`, whose result converts to float.
template <class F>
ErasedFn EraseGetter(F f) {
  ErasedFn e;
  if constexpr (kFitsInline<F>) {
    new (e.ctx) F(std::move(f));
    e.invoke = reinterpret_cast<ErasedFn::Any>(
        +[](const void* c) { return static_cast<float>((*static_cast<F*>(const_cast<void*>(c)))()); });
  } else {
    auto box = std::make_shared<F>(std::move(f));
    F* raw = box.get();
    std::memcpy(e.ctx, &raw, sizeof raw);
    e.box = std::move(box);
    e.invoke = reinterpret_cast<ErasedFn::Any>(
        +[](const void* c) { return static_cast<float>((**static_cast<F* const*>(c))()); });
  }
  return e;
}

/// Components of a vector type a tween can run; 0 for any other type.
template <class V>
inline constexpr int kVectorSize = 0;
template <>
inline constexpr int kVectorSize<Vector2> = 2;
template <>
inline constexpr int kVectorSize<Vector3> = 3;
template <>
inline constexpr int kVectorSize<Vector4> = 4;
template <>
inline constexpr int kVectorSize<Color> = 4;

template <class V>
void ToFloats(const V& v, float* out) {
  if constexpr (std::is_same_v<V, Color>) {
    out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a;
  } else {
    for (int i = 0; i < kVectorSize<V>; ++i) out[i] = v[i];
  }
}
template <class V>
V FromFloats(const float* in) {
  if constexpr (std::is_same_v<V, Color>) {
    return Color(in[0], in[1], in[2], in[3]);
  } else {
    V v;
    for (int i = 0; i < kVectorSize<V>; ++i) v[i] = in[i];
    return v;
  }
}

}  // namespace engine::tween_detail
