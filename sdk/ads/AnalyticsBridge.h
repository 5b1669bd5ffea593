#pragma once
// The ad side reaches analytics only through the bridge interface of
// sdk/analytics/AnalyticsBridge.h: ads include analytics, never the other
// way round.
#include "sdk/analytics/AnalyticsBridge.h"
