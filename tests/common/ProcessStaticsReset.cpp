// Every test of a binary that links the SDK starts, and ends, with the SDK's
// process statics as they are at process start, whatever ran before it and
// in whatever order (--gtest_shuffle): one listener, registered once per
// binary, resets them before the fixture is built and after it is gone. A
// test that plays several runs of the app resets between its runs itself.
#include <gtest/gtest.h>

#include "sdk/core/ProcessStatics.h"

namespace {

class ProcessStaticsResetListener final : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { Tidekit::ProcessStatics::ResetAll(); }
  void OnTestEnd(const ::testing::TestInfo&) override { Tidekit::ProcessStatics::ResetAll(); }
};

// Registered before main (gtest_main) runs the tests; the listener list
// owns it.
const bool kProcessStaticsResetRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStaticsResetListener);
  return true;
}();

}  // namespace
