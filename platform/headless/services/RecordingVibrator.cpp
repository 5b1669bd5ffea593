/*
 * Turns each call into a VibrationRecord and passes it to Add, which stores it in the ring, counts
 * it and then tells the listener. One mutex guards the ring, the write position, the count and the
 * listener, so callers and readers may be on different threads. Records puts the ring back into
 * order of arrival.
 */
#include "platform/headless/services/RecordingVibrator.h"

namespace platform {
namespace {

template <class T>
std::string Join(const std::vector<T>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ',';
    s += std::to_string(v[i]);
  }
  return s;
}

}  // namespace

std::string VibrationRecord::ToString() const {
  switch (kind) {
    case Kind::Milliseconds: return std::string("ms ").append(Join(timings));
    case Kind::Pattern: return std::string("pattern ").append(Join(timings));
    case Kind::OneShotEffect:
    case Kind::WaveformEffect: {
      std::string s = kind == Kind::OneShotEffect ? "effect " : "waveform ";
      for (size_t i = 0; i < timings.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(timings[i]);
        s += '@';
        // Missing amplitudes print as 0: timings 0,15 with the single amplitude 45 give
        // "0@45,15@0".
        s += std::to_string(i < amplitudes.size() ? amplitudes[i] : 0);
      }
      return withAttributes ? s + " media" : s;
    }
    case Kind::Cancel: return "cancel";
    case Kind::Engine: return "engine";
  }
  return "";
}

void RecordingVibrator::Add(const VibrationRecord& record) {
  // The listener is copied under the lock but called after its release: mutex_ is not recursive,
  // so a listener that calls Records or SetListener would otherwise block on it.
  std::function<void(const VibrationRecord&)> listener;
  {
    std::lock_guard lock(mutex_);
    if (records_.size() < keep_) {
      records_.push_back(record);
    } else {
      records_[next_] = record;
    }
    // With keep_ 3, the fourth record replaces index 0 and next_ becomes 1, where the oldest
    // record left now sits.
    next_ = (next_ + 1) % keep_;
    ++count_;
    listener = listener_;
  }
  if (listener) listener(record);
}

void RecordingVibrator::Vibrate(int64_t milliseconds) {
  Add({VibrationRecord::Kind::Milliseconds, {milliseconds}, {}, -1, false});
}

void RecordingVibrator::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
  Add({VibrationRecord::Kind::Pattern, pattern, {}, repeat, false});
}

void RecordingVibrator::Vibrate(const Tidekit::Platform::VibrationEffect& effect,
                                const Tidekit::Platform::VibrationAttributes* attributes) {
  bool oneShot = effect.kind == Tidekit::Platform::VibrationEffect::Kind::OneShot;
  Add({oneShot ? VibrationRecord::Kind::OneShotEffect : VibrationRecord::Kind::WaveformEffect, effect.timings,
       effect.amplitudes, effect.repeat, attributes != nullptr});
}

void RecordingVibrator::Cancel() { Add({VibrationRecord::Kind::Cancel, {}, {}, -1, false}); }
void RecordingVibrator::EngineVibrate() { Add({VibrationRecord::Kind::Engine, {}, {}, -1, false}); }

void RecordingVibrator::SetListener(std::function<void(const VibrationRecord&)> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

std::vector<VibrationRecord> RecordingVibrator::Records() const {
  std::lock_guard lock(mutex_);
  // Until the ring is full, storage order is arrival order. Once full, reading starts at next_:
  // with three kept and next_ 1, the indices are 1, 2, 0.
  if (records_.size() < keep_) return records_;
  std::vector<VibrationRecord> inOrder;
  inOrder.reserve(records_.size());
  for (size_t k = 0; k < records_.size(); ++k) inOrder.push_back(records_[(next_ + k) % records_.size()]);
  return inOrder;
}

uint64_t RecordingVibrator::RecordCount() const {
  std::lock_guard lock(mutex_);
  return count_;
}

void RecordingVibrator::ClearRecords() {
  std::lock_guard lock(mutex_);
  records_.clear();
  // next_ must restart with the emptied vector, since push_back fills from index 0 again.
  next_ = 0;
  count_ = 0;
}

}  // namespace platform
