#pragma once
// A test host for SDK tests: a fresh engine on a manual clock, with the SDK's
// process-wide state reset before and after, so every test is a new run.
#include "engine/core/TestHost.h"
#include "sdk/core/ProcessStatics.h"

namespace Tidekit::testing {

/// Host options of a development build, for tests of what only that
/// flavour does (debug logs, test ads, the debug analytics set-up).
inline engine::TestHost::Options DevelopmentBuild() {
  engine::TestHost::Options o;
  o.flavour = engine::BuildFlavour::Development;
  return o;
}

class SdkTestHost {
 public:
  explicit SdkTestHost(engine::TestHost::Options options = {}) : reset_(), host_(std::move(options)) {}
  ~SdkTestHost() { ProcessStatics::ResetAll(); }
  engine::TestHost& host() { return host_; }
  engine::TestHost* operator->() { return &host_; }

 private:
  struct ResetFirst {
    ResetFirst() { ProcessStatics::ResetAll(); }
  } reset_;
  engine::TestHost host_;
};

}  // namespace Tidekit::testing
