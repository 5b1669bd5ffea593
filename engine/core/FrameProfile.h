#pragma once
// FrameProfile: where a frame's time goes, by engine phase and, inside the
// behaviour phases, by behaviour type. Scopes read the monotonic clock when
// they are entered and left; a nested scope's time is its own and not its
// parent's (a save inside an Update counts as a save), so the phases of a
// frame add up to the frame. Each frame's figures go into histograms of
// fixed size made with the profile, so recording allocates nothing and the
// profile stays on in release builds.
//
// The profile measures the machine, not the game: it reads the steady clock
// directly, and nothing the game does depends on what it reads.
//
// Main thread only: a scope records into the profile of the frame under way
// on its own thread, so a writer thread's saves record nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

enum class ProfilePhase : uint8_t {
  Input,            ///< pointer state and UI events
  Starts,           ///< pending Start calls
  Physics,          ///< collider sync and rigid bodies
  Triggers,         ///< trigger pair diffing
  TriggerMessages,  ///< OnTriggerEnter/Stay/Exit calls
  FixedUpdate,
  Update,
  Routines,
  Tweens,
  LateUpdate,
  Services,  ///< frame hooks: the dispatcher's and the services' pumps
  Destroys,
  SceneLoad,
  UiLayout,    ///< building the UI frame (layout, hit-test lists)
  RenderPrep,  ///< gathering what to draw
  Render,      ///< the backend's drawing
  Saves,       ///< file writes: stores, preferences, streams
  Logs,        ///< log lines to their sinks
  Other,       ///< frame time outside every other scope
  Count
};

inline constexpr int kProfilePhaseCount = static_cast<int>(ProfilePhase::Count);

/// "input", "starts", ..., the names of the report.
[[nodiscard]] const char* ProfilePhaseName(ProfilePhase phase);

/// Nanosecond samples in buckets 1/64 of an octave wide (HdrHistogram's
/// layout): a percentile is off by at most 1.6 %, the maximum is exact.
class ProfileHistogram {
 public:
  static constexpr int kSubBits = 6;
  static constexpr int kSub = 1 << kSubBits;
  /// Exact below 64 ns, then 64 buckets per octave up to 2^32 ns (4.3 s).
  static constexpr int kBuckets = kSub + (32 - kSubBits) * kSub;

  void Add(uint64_t ns);
  void Merge(const ProfileHistogram& other);
  void Clear();

  [[nodiscard]] uint64_t count() const { return count_; }
  [[nodiscard]] uint64_t maxNs() const { return max_; }
  [[nodiscard]] uint64_t totalNs() const { return total_; }
  /// The p-th percentile (0..100) by nearest rank, as the upper end of its
  /// bucket and never above the maximum; 0 for no samples.
  [[nodiscard]] uint64_t PercentileNs(double p) const;

  [[nodiscard]] static int BucketOf(uint64_t ns);
  /// The largest value that falls in `bucket`.
  [[nodiscard]] static uint64_t BucketTop(int bucket);

 private:
  std::array<uint32_t, kBuckets> counts_{};
  // With samples, the buckets in use lie in [low_, high_]: clearing and
  // merging touch no other memory, so untouched pages stay unmapped.
  int low_ = 0;
  int high_ = 0;
  uint64_t count_ = 0;
  uint64_t max_ = 0;
  uint64_t total_ = 0;
};

/// One histogram per phase and per behaviour type, over a set of frames.
/// Large and mostly zero: made by NewProfileSet on fresh zero pages that
/// become resident only where a bucket is counted.
struct ProfileSet {
  static constexpr int kMaxTypes = 128;
  std::array<ProfileHistogram, kProfilePhaseCount> phases;
  /// By the profile's type slots (FrameProfile::TypeName).
  std::array<ProfileHistogram, kMaxTypes> types;
  /// Whole frames (the sum of every phase).
  ProfileHistogram frames;

  void Clear();
  void Merge(const ProfileSet& other);
};

struct ProfileSetFree {
  void operator()(ProfileSet* set) const;
};
using ProfileSetPtr = std::unique_ptr<ProfileSet, ProfileSetFree>;
[[nodiscard]] ProfileSetPtr NewProfileSet();

class FrameProfile {
 public:
  static constexpr int kMaxTypes = ProfileSet::kMaxTypes;
  static constexpr int kMaxDepth = 32;
  /// Sections kept for the densest figures (the heaviest weights seen).
  static constexpr int kSections = 4;

  /// Nanoseconds on a monotonic clock; tests give one of their own.
  using NowFunction = uint64_t (*)();
  /// `now` null: the steady clock.
  explicit FrameProfile(NowFunction now = nullptr);
  ~FrameProfile();
  FrameProfile(const FrameProfile&) = delete;
  FrameProfile& operator=(const FrameProfile&) = delete;

  /// The profile of the frame under way on this thread, or null.
  [[nodiscard]] static FrameProfile* Current();

  /// Starts a frame on this thread; its time goes to Other until a scope
  /// is entered.
  void BeginFrame();
  /// Ends the frame and records it in the whole run.
  void EndFrame();
  [[nodiscard]] bool inFrame() const { return inFrame_; }

  /// Time from here on goes to `phase` until the matching Exit. False when
  /// the scopes are nested too deep or no frame is under way; then no Exit.
  bool Enter(ProfilePhase phase);
  void Exit();
  /// Inside a behaviour phase: time from here on goes to the behaviour type
  /// `type` (and to the phase), until the next SwitchType or ExitType.
  void SwitchType(const std::type_info& type);
  void ExitType();

  /// The frame last ended: a phase's own time, and the time from entering
  /// it to leaving it with everything nested inside (the scene load's
  /// figure for a reload).
  [[nodiscard]] uint64_t LastFrameNs(ProfilePhase phase) const { return last_[Index(phase)]; }
  [[nodiscard]] uint64_t LastFrameInclusiveNs(ProfilePhase phase) const { return lastInclusive_[Index(phase)]; }
  [[nodiscard]] uint64_t LastFrameTotalNs() const { return lastTotal_; }

  /// Adds the frame last ended to the section of `weight` (for the game, a
  /// stage's target count at its start). The profile keeps the sections of
  /// the heaviest weights seen; a lighter one is dropped.
  void AddLastFrameToSection(int weight);

  [[nodiscard]] const ProfileSet& wholeRun() const { return *whole_; }
  /// The heaviest sections merged, heaviest first, until they hold at least
  /// `minFrames` frames (or all are in). `weights` gets the weights taken.
  [[nodiscard]] ProfileSetPtr Densest(uint64_t minFrames, std::vector<int>* weights = nullptr) const;

  /// Behaviour types seen so far; slot i's demangled name.
  [[nodiscard]] int typeCount() const { return typeCount_; }
  [[nodiscard]] std::string TypeName(int slot) const;

  /// Forgets every recorded frame (not the type slots).
  void Reset();

 private:
  static constexpr int kTypeTable = 4 * kMaxTypes;
  static constexpr int Index(ProfilePhase p) { return static_cast<int>(p); }
  // Entries of the scope stack: a phase, or a behaviour type whose time is
  // also its phase's.
  struct Entry {
    int16_t phase;
    int16_t type;  // -1: none
    uint64_t enteredAt;
  };
  static uint64_t SteadyNow();
  uint64_t Now() const { return now_(); }
  void Credit(const Entry& e, uint64_t ns);
  int TypeSlot(const std::type_info& type);
  void Record(ProfileSet& set) const;

  NowFunction now_;
  bool inFrame_ = false;
  int depth_ = 0;
  uint64_t resumedAt_ = 0;  // when the top entry last started running
  uint64_t frameStart_ = 0;
  std::array<Entry, kMaxDepth> stack_{};
  std::array<int, kProfilePhaseCount> open_{};  // entries of each phase on the stack
  std::array<uint64_t, kProfilePhaseCount> frame_{}, frameInclusive_{};
  std::array<uint64_t, kMaxTypes> frameTypes_{};
  std::array<uint64_t, kProfilePhaseCount> last_{}, lastInclusive_{};
  std::array<uint64_t, kMaxTypes> lastTypes_{};
  uint64_t lastTotal_ = 0;
  bool haveLast_ = false;

  std::array<const std::type_info*, kTypeTable> typeKeys_{};
  std::array<int16_t, kTypeTable> typeSlots_{};
  std::array<const std::type_info*, kMaxTypes> slotTypes_{};
  int typeCount_ = 0;

  ProfileSetPtr whole_;
  std::array<ProfileSetPtr, kSections> sections_;
  std::array<int, kSections> sectionWeights_{};
  std::array<bool, kSections> sectionUsed_{};
};

/// Times the enclosing block as `phase` in the current frame's profile.
class ProfileScope {
 public:
  explicit ProfileScope(ProfilePhase phase) {
    FrameProfile* p = FrameProfile::Current();
    profile_ = p != nullptr && p->Enter(phase) ? p : nullptr;
  }
  ~ProfileScope() {
    if (profile_) profile_->Exit();
  }
  ProfileScope(const ProfileScope&) = delete;
  ProfileScope& operator=(const ProfileScope&) = delete;

 private:
  FrameProfile* profile_;
};

}  // namespace engine
