/*
 * Splits a frame's time among phases and behaviour types by keeping a stack of open scopes and
 * crediting the time since the last change to the entry on top. BeginFrame puts Other at the
 * bottom, Enter and SwitchType push on it, and EndFrame closes what is still open, copies the
 * figures aside and records them in the whole-run set. AddLastFrameToSection reads that copy, so
 * it belongs after EndFrame. Histograms hold counts per bucket rather than samples, which lets
 * Densest merge sections by adding counts.
 */
#include "engine/core/FrameProfile.h"

#include <cxxabi.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>

namespace engine {
namespace {

// The second pointer remembers the profile that was current before this one's frame began, so that
// EndFrame or the destructor can put it back.
thread_local FrameProfile* tFrameProfileOfThread = nullptr;
thread_local FrameProfile* tFrameProfileBefore = nullptr;

// Indexed by the enum's value, so the order must match ProfilePhase. A phase added there without a
// name here would leave a null pointer at the end.
constexpr const char* kProfilePhaseNames[kProfilePhaseCount] = {
    "input",  "starts",      "physics",  "triggers", "trigger_messages", "fixed_update", "update",      "routines",
    "tweens", "late_update", "services", "destroys", "scene_load",       "ui_layout",    "render_prep", "render",
    "saves",  "logs",        "other"};

}  // namespace

const char* ProfilePhaseName(ProfilePhase phase) {
  const int i = static_cast<int>(phase);
  return i >= 0 && i < kProfilePhaseCount ? kProfilePhaseNames[i] : "unknown";
}

// ---------------------------------------------------------------------------
// ProfileHistogram

int ProfileHistogram::BucketOf(uint64_t ns) {
  // Small values are their own bucket. Above that the top bit picks the octave and the next six
  // bits the bucket within it: 1000 has octave 9 and shift 3, 1000 >> 3 is 125, sub is 61, and the
  // bucket is 64 + 3 * 64 + 61 = 317.
  if (ns < static_cast<uint64_t>(kSub)) return static_cast<int>(ns);
  const int octave = 63 - std::countl_zero(ns);  // >= kSubBits
  // Values of 2^32 ns and more share the last bucket, which keeps the index inside counts_.
  if (octave >= 32) return kBuckets - 1;
  const int shift = octave - kSubBits;
  const int sub = static_cast<int>(ns >> shift) - kSub;
  return kSub + shift * kSub + sub;
}

uint64_t ProfileHistogram::BucketTop(int bucket) {
  if (bucket < kSub) return static_cast<uint64_t>(bucket);
  // Undoes BucketOf: bucket 317 gives shift 3 and sub 61, so it starts at 125 << 3 = 1000 and,
  // being 8 wide, ends at 1007.
  const int shift = (bucket - kSub) / kSub;
  const uint64_t sub = static_cast<uint64_t>((bucket - kSub) % kSub);
  const uint64_t lower = (static_cast<uint64_t>(kSub) + sub) << shift;
  return lower + (uint64_t{1} << shift) - 1;
}

void ProfileHistogram::Add(uint64_t ns) {
  const int b = BucketOf(ns);
  ++counts_[static_cast<size_t>(b)];
  // The first sample sets both ends. Taking the minimum with the initial 0 would pin the range to
  // bucket 0 for good, so this must run before count_ goes up.
  low_ = count_ == 0 ? b : std::min(low_, b);
  high_ = count_ == 0 ? b : std::max(high_, b);
  ++count_;
  total_ += ns;
  max_ = std::max(max_, ns);
}

void ProfileHistogram::Merge(const ProfileHistogram& other) {
  if (other.count_ == 0) return;
  // An empty histogram takes over the other's range, since its own 0 and 0 describe no sample and
  // would stretch the merged range down to bucket 0.
  if (count_ == 0) {
    low_ = other.low_;
    high_ = other.high_;
  }
  for (int i = other.low_; i <= other.high_; ++i)
    counts_[static_cast<size_t>(i)] += other.counts_[static_cast<size_t>(i)];
  low_ = std::min(low_, other.low_);
  high_ = std::max(high_, other.high_);
  count_ += other.count_;
  total_ += other.total_;
  max_ = std::max(max_, other.max_);
}

void ProfileHistogram::Clear() {
  if (count_ == 0) return;
  // Zeroing the used range is enough because no bucket outside it has ever been counted since the
  // last clear.
  for (int i = low_; i <= high_; ++i) counts_[static_cast<size_t>(i)] = 0;
  low_ = 0;
  high_ = 0;
  count_ = 0;
  max_ = 0;
  total_ = 0;
}

uint64_t ProfileHistogram::PercentileNs(double p) const {
  if (count_ == 0) return 0;
  // Nearest rank: the smallest sample with at least p% of samples at or below it.
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(count_));
  // With 10 samples, p = 95 gives rank 9.5, rounded up to the 10th sample. p = 0 gives rank 0,
  // which is raised to 1 so that the lowest used bucket answers.
  const uint64_t want = rank < 1 ? 1 : static_cast<uint64_t>(rank);
  uint64_t seen = 0;
  for (int i = low_; i <= high_; ++i) {
    seen += counts_[static_cast<size_t>(i)];
    // The bucket's top can lie above every sample: a lone sample of 1000 sits in a bucket ending
    // at 1007, and the minimum brings the answer back to 1000.
    if (seen >= want) return std::min(BucketTop(i), max_);
  }
  return max_;
}

void ProfileSet::Clear() {
  for (auto& h : phases) h.Clear();
  for (auto& h : types) h.Clear();
  frames.Clear();
}

// Type histograms are matched by slot number alone, so both sets must come from the same profile.
void ProfileSet::Merge(const ProfileSet& other) {
  for (int i = 0; i < kProfilePhaseCount; ++i)
    phases[static_cast<size_t>(i)].Merge(other.phases[static_cast<size_t>(i)]);
  for (int i = 0; i < kMaxTypes; ++i) types[static_cast<size_t>(i)].Merge(other.types[static_cast<size_t>(i)]);
  frames.Merge(other.frames);
}

// The sets are large and mostly zero: calloc hands out fresh zero pages.
// ProfileSet is an aggregate of plain values, and all-zero bytes are an
// empty set: a histogram with no samples ignores its bucket range.
ProfileSetPtr NewProfileSet() {
  void* p = std::calloc(1, sizeof(ProfileSet));
  if (p == nullptr) throw std::bad_alloc();
  return ProfileSetPtr(static_cast<ProfileSet*>(p));
}

// The memory comes from calloc and must go back through free, not delete. No destructor runs,
// which plain values allow.
void ProfileSetFree::operator()(ProfileSet* set) const { std::free(set); }

// ---------------------------------------------------------------------------
// FrameProfile

FrameProfile::FrameProfile(NowFunction now) : now_(now != nullptr ? now : &SteadyNow), whole_(NewProfileSet()) {
  typeSlots_.fill(-1);
  // Sections are made up front, used or not, so Reset and AddLastFrameToSection can dereference
  // them without a null check.
  for (auto& s : sections_) s = NewProfileSet();
}

// A profile destroyed in mid-frame takes itself off the thread, or Current would hand out a
// dangling pointer.
FrameProfile::~FrameProfile() {
  if (tFrameProfileOfThread == this) tFrameProfileOfThread = tFrameProfileBefore;
}

FrameProfile* FrameProfile::Current() { return tFrameProfileOfThread; }

uint64_t FrameProfile::SteadyNow() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

void FrameProfile::BeginFrame() {
  // Skipped when this profile is current already, otherwise it would be remembered as its own
  // predecessor.
  if (tFrameProfileOfThread != this) {
    tFrameProfileBefore = tFrameProfileOfThread;
    tFrameProfileOfThread = this;
  }
  frame_.fill(0);
  frameInclusive_.fill(0);
  // Slots from typeCount_ up have never been credited and are still zero.
  std::fill(frameTypes_.begin(), frameTypes_.begin() + typeCount_, 0);
  open_.fill(0);
  const uint64_t now = Now();
  frameStart_ = now;
  resumedAt_ = now;
  stack_[0] = {static_cast<int16_t>(ProfilePhase::Other), -1, now};
  // The bottom entry keeps Other's count at 1 or more, so a nested Other scope never adds
  // inclusive time in Exit; EndFrame sets that figure to the whole frame.
  open_[Index(ProfilePhase::Other)] = 1;
  depth_ = 1;
  inFrame_ = true;
}

// Callers must move resumedAt_ up to the same clock reading afterwards, or the span would be
// counted twice.
void FrameProfile::Credit(const Entry& e, uint64_t ns) {
  frame_[static_cast<size_t>(e.phase)] += ns;
  if (e.type >= 0) frameTypes_[static_cast<size_t>(e.type)] += ns;
}

bool FrameProfile::Enter(ProfilePhase phase) {
  if (!inFrame_ || depth_ >= kMaxDepth) return false;
  const uint64_t now = Now();
  // The parent is paid up to now and then pauses. If Update starts at 100, Saves runs from 130 to
  // 150 and Update ends at 160, Update gets 30 + 10 = 40 of its own, Saves gets 20, and Update's
  // inclusive time is 60.
  Credit(stack_[static_cast<size_t>(depth_ - 1)], now - resumedAt_);
  stack_[static_cast<size_t>(depth_++)] = {static_cast<int16_t>(phase), -1, now};
  ++open_[Index(phase)];
  resumedAt_ = now;
  return true;
}

void FrameProfile::Exit() {
  // The bottom entry is left for EndFrame. One call pops one entry, so a type entry on top has to
  // go through ExitType before its phase's Exit.
  if (!inFrame_ || depth_ <= 1) return;
  const uint64_t now = Now();
  const Entry& top = stack_[static_cast<size_t>(depth_ - 1)];
  Credit(top, now - resumedAt_);
  // A phase inside itself (a save that saves) counts once, from the outermost entry.
  if (top.type < 0 && --open_[static_cast<size_t>(top.phase)] == 0)
    frameInclusive_[static_cast<size_t>(top.phase)] += now - top.enteredAt;
  --depth_;
  resumedAt_ = now;
}

// Finds a type's slot by open addressing on the address of its type_info, handing out the next
// free slot on first sight. Slots are never taken back, so a slot number keeps its meaning for the
// profile's life.
int FrameProfile::TypeSlot(const std::type_info& type) {
  const auto key = reinterpret_cast<uintptr_t>(&type);
  size_t h = static_cast<size_t>((key >> 4) * 0x9E3779B97F4A7C15ull >> 56) % kTypeTable;
  for (int probe = 0; probe < kTypeTable; ++probe, h = (h + 1) % kTypeTable) {
    if (typeKeys_[h] == &type) return typeSlots_[h];
    if (typeKeys_[h] != nullptr) continue;
    // The last slot gathers the types beyond the table.
    int slot = kMaxTypes - 1;
    if (typeCount_ < kMaxTypes - 1) {
      slot = typeCount_++;
      slotTypes_[static_cast<size_t>(slot)] = &type;
    } else {
      // Slots 0 to 126 belong to single types. The 128th type raises the count to 128 and lands in
      // slot 127 with a null type, which TypeName reports as the gathered rest.
      typeCount_ = kMaxTypes;
      slotTypes_[static_cast<size_t>(slot)] = nullptr;
    }
    typeKeys_[h] = &type;
    typeSlots_[h] = static_cast<int16_t>(slot);
    return slot;
  }
  return kMaxTypes - 1;
}

void FrameProfile::SwitchType(const std::type_info& type) {
  if (!inFrame_) return;
  const int slot = TypeSlot(type);
  Entry& top = stack_[static_cast<size_t>(depth_ - 1)];
  // Consecutive objects of one type cost no clock reading; their time simply runs on.
  if (top.type == slot) return;
  const uint64_t now = Now();
  Credit(top, now - resumedAt_);
  resumedAt_ = now;
  // A type entry is replaced in place, so going through many types does not deepen the stack.
  if (top.type >= 0) {
    top.type = static_cast<int16_t>(slot);
    return;
  }
  // With no room for a type entry, the time stays with the phase alone.
  if (depth_ >= kMaxDepth) return;
  stack_[static_cast<size_t>(depth_++)] = {top.phase, static_cast<int16_t>(slot), now};
}

void FrameProfile::ExitType() {
  if (!inFrame_ || depth_ <= 1 || stack_[static_cast<size_t>(depth_ - 1)].type < 0) return;
  const uint64_t now = Now();
  Credit(stack_[static_cast<size_t>(depth_ - 1)], now - resumedAt_);
  --depth_;
  resumedAt_ = now;
}

void FrameProfile::EndFrame() {
  if (!inFrame_) return;
  // Scopes still open are closed here, so their time reaches the figures before these are copied.
  while (depth_ > 1) {
    if (stack_[static_cast<size_t>(depth_ - 1)].type >= 0)
      ExitType();
    else
      Exit();
  }
  const uint64_t now = Now();
  Credit(stack_[0], now - resumedAt_);
  frameInclusive_[Index(ProfilePhase::Other)] = now - frameStart_;
  inFrame_ = false;
  depth_ = 0;
  last_ = frame_;
  lastInclusive_ = frameInclusive_;
  std::copy(frameTypes_.begin(), frameTypes_.begin() + typeCount_, lastTypes_.begin());
  lastTotal_ = now - frameStart_;
  haveLast_ = true;
  Record(*whole_);
  if (tFrameProfileOfThread == this) tFrameProfileOfThread = tFrameProfileBefore;
  tFrameProfileBefore = nullptr;
}

void FrameProfile::Record(ProfileSet& set) const {
  // A phase that did not run adds a sample of 0, so its percentiles are over all recorded frames
  // and not just those where it ran.
  for (int i = 0; i < kProfilePhaseCount; ++i) set.phases[static_cast<size_t>(i)].Add(last_[static_cast<size_t>(i)]);
  for (int i = 0; i < typeCount_; ++i) set.types[static_cast<size_t>(i)].Add(lastTypes_[static_cast<size_t>(i)]);
  set.frames.Add(lastTotal_);
}

void FrameProfile::AddLastFrameToSection(int weight) {
  if (!haveLast_) return;
  int chosen = -1;
  for (int i = 0; i < kSections && chosen < 0; ++i)
    if (sectionUsed_[static_cast<size_t>(i)] && sectionWeights_[static_cast<size_t>(i)] == weight) chosen = i;
  for (int i = 0; i < kSections && chosen < 0; ++i)
    if (!sectionUsed_[static_cast<size_t>(i)]) chosen = i;
  if (chosen < 0) {
    // Full: a heavier weight takes the place of the lightest.
    int lightest = 0;
    for (int i = 1; i < kSections; ++i)
      if (sectionWeights_[static_cast<size_t>(i)] < sectionWeights_[static_cast<size_t>(lightest)]) lightest = i;
    // With weights 10, 20, 30 and 40 held, a new 25 clears and takes over the section of 10, while
    // a 5 is dropped.
    if (sectionWeights_[static_cast<size_t>(lightest)] >= weight) return;
    sections_[static_cast<size_t>(lightest)]->Clear();
    chosen = lightest;
  }
  sectionUsed_[static_cast<size_t>(chosen)] = true;
  sectionWeights_[static_cast<size_t>(chosen)] = weight;
  Record(*sections_[static_cast<size_t>(chosen)]);
}

ProfileSetPtr FrameProfile::Densest(uint64_t minFrames, std::vector<int>* weights) const {
  std::vector<int> order;
  for (int i = 0; i < kSections; ++i)
    if (sectionUsed_[static_cast<size_t>(i)]) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return sectionWeights_[static_cast<size_t>(a)] > sectionWeights_[static_cast<size_t>(b)];
  });
  ProfileSetPtr merged = NewProfileSet();
  if (weights) weights->clear();
  for (int i : order) {
    // Whole sections are taken: with 60, 50 and 30 frames and minFrames 100, the first two are
    // merged. A minFrames of 0 merges all.
    if (merged->frames.count() >= minFrames && minFrames > 0) break;
    merged->Merge(*sections_[static_cast<size_t>(i)]);
    if (weights) weights->push_back(sectionWeights_[static_cast<size_t>(i)]);
  }
  return merged;
}

std::string FrameProfile::TypeName(int slot) const {
  if (slot < 0 || slot >= typeCount_) return {};
  const std::type_info* type = slotTypes_[static_cast<size_t>(slot)];
  if (type == nullptr) return "(other types)";
  int status = 0;
  char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  // Falls back to the mangled name when demangling fails. The demangled buffer is malloc'ed, hence
  // the free below, which accepts null.
  std::string out = status == 0 && name != nullptr ? name : type->name();
  std::free(name);
  return out;
}

void FrameProfile::Reset() {
  whole_->Clear();
  for (auto& s : sections_) s->Clear();
  sectionUsed_.fill(false);
  sectionWeights_.fill(0);
  // Until another frame ends, AddLastFrameToSection does nothing, so a frame from before the reset
  // cannot enter a section.
  haveLast_ = false;
}

}  // namespace engine
