#pragma once
// The key-value store's tests share one set-up: a clean SDK run on a fresh
// data directory, an object storage folder "Stores" in it, and the file of
// the store "Sample" there. Fresh() is what the next run reads back.
#include <gtest/gtest.h>

#include <string>

#include "sdk/storage/KeyValueStore.h"
#include "sdk/storage/ObjectStorage.h"
#include "tests/sdk/core/SdkTestHost.h"

namespace velmora_test {

class SampleStoreFixture : public ::testing::Test {
 protected:
  Tidekit::testing::SdkTestHost sdk;
  std::string dataDir = sdk->dataDir();
  Tidekit::Storage::ObjectStorage storage{"Stores", [d = dataDir] { return d; }};
  std::string file = storage.PathOf("Sample");

  /// What a fresh run reads from the file.
  Tidekit::Storage::KeyValueStore Fresh() {
    Tidekit::Storage::KeyValueStore s("Sample", storage);
    s.Load();
    return s;
  }
};

}  // namespace velmora_test
