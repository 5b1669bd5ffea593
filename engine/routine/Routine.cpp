/*
 * Drives a coroutine through its handle, which one Routine owns at a time and destroys. An
 * exception in the body is logged and then ends the routine like a normal return.
 */
#include "engine/routine/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
const Wait kNoWait{};
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine stopped by an exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
    factory_ = std::move(o.factory_);
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

Routine Routine::Restartable(std::function<Routine()> factory) {
  Routine r = factory();
  r.factory_ = std::move(factory);
  return r;
}

bool Routine::MoveNext() {
  if (!handle_ || handle_.done()) return false;
  handle_.resume();
  // A body that finishes during this resume reports false at once. The handle is still readable
  // here because final_suspend keeps the finished frame until it is destroyed.
  return !handle_.done();
}

const Wait& Routine::Current() const {
  if (!handle_ || handle_.done()) return kNoWait;
  return handle_.promise().current;
}

void Routine::Reset() {
  if (!factory_) return;
  // Made before the old coroutine is destroyed, so a factory that throws leaves this routine as it
  // was.
  Routine fresh = factory_();
  if (handle_) handle_.destroy();
  handle_ = std::exchange(fresh.handle_, {});
}

}  // namespace engine
