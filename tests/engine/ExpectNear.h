#pragma once
// Vector comparison of the engine tests, component by component.
#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace enginetest {

inline void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace enginetest
