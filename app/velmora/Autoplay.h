#pragma once
// The autoplay options of velmora: "--autoplay N" plays N stages with the
// bot (in the window, or headless with --headless), "--bot-ads" lets the
// bot accept rewarded offers, "--bot-shop" lets it spend its coins on the
// clinic between stages, "--bot-clumsy" lets it fail stages by hurting a
// wart with the wrong tool and retry them, "--validate-content" plays every
// stage object of every stage table once, headless, and prints the content
// report of the stage tables.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RunLog.h"
#include "game/autoplay/AutoplayRun.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/RunOptions.h"

namespace engine {
class Engine;
}

namespace velmora_app {

struct RunConfig;

struct AutoplayChoice {
  int stages = 0;  ///< 0: no autoplay
  bool botAds = false;
  /// "--bot-ad-gap SECONDS": game seconds between the bot's rewarded ads;
  /// below 0: the bot's own spacing.
  int botAdGapSeconds = -1;
  bool botShop = false;
  bool botClumsy = false;
  bool validateContent = false;
};

void AddAutoplayOptions(platform::CommandLine& cli, AutoplayChoice& choice);
/// The bot's options for `choice`.
[[nodiscard]] Velmora::Autoplay::BotOptions BotOptionsFor(const AutoplayChoice& choice);

/// "--validate-content": first the content's files (Velmora::ContentCheck):
/// each fault is printed with its file, line and column, and the run ends
/// with 1 without playing; then every stage object is played, each on a
/// headless run of `config`. Returns the exit code.
int RunValidateContent(const RunConfig& config, const RunLog& log);
/// Every stage object the stage tables of the content in `contentDir` name
/// (empty: the shipped content), as "--validate-content" plays them.
[[nodiscard]] std::vector<std::string> StageObjectsToValidate(const std::string& contentDir = "");
/// The play check of "--validate-content" (Velmora::Autoplay::ValidateContent)
/// with each stage object's engine set up as a headless run of velmora, on
/// the content in `contentDir` (empty: the built-in content).
int ValidateContent(const std::function<void(const std::string&)>& out, uint64_t seed,
                    const std::vector<std::string>& only = {},
                    std::vector<Velmora::Autoplay::ValidationResult>* results = nullptr,
                    const std::string& contentDir = "");
/// The content check and report of "--validate-content"
/// (Velmora::Autoplay::ValidateAndReportContent) on headless runs of velmora,
/// on the content in `contentDir` (empty: the built-in content).
int ValidateAndReportContent(const std::function<void(const std::string&)>& out, uint64_t seed,
                             const std::vector<std::string>& only = {}, const std::string& contentDir = "");
/// "--autoplay N --headless": the run, its stage lines and the bench line
/// (told through `log`); returns the exit code.
/// `summary`, when given, is filled in for the run's closing line.
int RunAutoplayHeadless(const RunConfig& config, const RunLog& log, std::chrono::steady_clock::time_point processStart,
                        RunSummary* summary = nullptr);

/// "--autoplay N" in a window: drives the bot from the engine's frame hooks
/// and asks the application to quit when it is finished; its stage lines
/// are told through `log`. Keep the handle for the run; `Failed()` tells the
/// exit code.
class WindowAutoplay {
 public:
  WindowAutoplay(engine::Engine& engine, const AutoplayChoice& choice, const RunLog& log);
  ~WindowAutoplay();
  [[nodiscard]] bool Failed() const;
  /// The stages asked and cleared and the player's coins so far.
  void Summarize(RunSummary& summary) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace velmora_app
