#pragma once
// The ad enumerations live in sdk/core, below both the ads and analytics
// (which reports ad revenue by type and mediation); this is their ads-side
// name.
#include "sdk/core/AdTypes.h"
