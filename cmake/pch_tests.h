// Precompiled for the test binaries.
#pragma once
#include "pch_common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
