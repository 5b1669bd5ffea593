// The remote configuration kept in <data dir>/remote_config/ between runs:
// fetched.json (the input before its first NUL byte) and active.json (the
// rest, or the same text when there is no NUL). Any files: the service
// starts (a broken file is ignored, never fatal), reads its values, and
// after a fetch and an activation keeps files that a later start reads to
// the same values.
#include <map>

#include "fuzz/FuzzSupport.h"
#include "fuzz/RemoteConfigFuzz.h"

using Tidekit::Desktop::RemoteConfigDesktopService;

namespace {

std::map<std::string, std::string> CurrentValues(const RemoteConfigDesktopService& service) {
  std::map<std::string, std::string> out;
  for (const std::string& key : service.Keys()) out[key] = service.GetValue(key).StringValue();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::QuietLog();
  const std::string_view text = fuzzsupport::Text(data, size);
  const size_t cut = text.find('\0');
  const std::string dataDir = fuzzsupport::ScratchDir() + "/kept";
  const std::string dir = dataDir + "/remote_config";
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  fuzzsupport::WriteBytes(dir + "/fetched.json", text.substr(0, cut));
  fuzzsupport::WriteBytes(dir + "/active.json", cut == std::string_view::npos ? text : text.substr(cut + 1));

  // The URL of the kept fetch, when it names one, is fetched again: the
  // kept values are read, then replaced by the document's (a local file).
  const std::string documentPath = fuzzsupport::ScratchDir() + "/document.json";
  fuzzsupport::WriteBytes(documentPath, R"({"interval_from_open_seconds": 30, "use_pre_ads_dialog": "true"})");
  std::map<std::string, std::string> activated;
  {
    RemoteConfigDesktopService service({documentPath, dataDir, 10}, fuzzsupport::RemoteConfigClock(), nullptr);
    fuzzsupport::ReadEveryValue(service);
    fuzzsupport::Require(fuzzsupport::FetchAndActivate(service), "a local document did not fetch");
    activated = CurrentValues(service);
  }
  RemoteConfigDesktopService later({documentPath, dataDir, 10}, fuzzsupport::RemoteConfigClock(), nullptr);
  fuzzsupport::Require(CurrentValues(later) == activated, "the values kept at activation do not read back");
  return 0;
}
