#pragma once
// AdRevenue and AdReward live in sdk/core, below both the ads and analytics
// (which hands paid impressions on to its services); this is their
// ads-side name.
#include "sdk/core/AdRevenue.h"
