#include "sdk/services/TimeSpanSetting.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Tidekit {
namespace {

constexpr const char* kUnitNames[] = {"Weeks", "Days", "Hours", "Minutes", "Seconds", "Milliseconds"};
constexpr int kUnitCount = 6;

}  // namespace

double TimeSpanSetting::TotalSeconds() const {
  const double a = amount;
  switch (unit) {
    case Unit::Weeks: return a * 7 * 86400;
    case Unit::Days: return a * 86400;
    case Unit::Hours: return a * 3600;
    case Unit::Minutes: return a * 60;
    case Unit::Seconds: return a;
    case Unit::Milliseconds: return a / 1000;
  }
  return a;
}

std::string TimeSpanSetting::ToString() const { return FormatTimeSpan(TotalSeconds()); }

std::string FormatTimeSpan(double seconds) {
  // Whole ticks of 100 ns, as a time span counts them. A span beyond what
  // ticks can count (infinite, or ~29,000 years) is written as the largest
  // one; not a number as none. The bound is symmetric so the sign can go.
  const double wanted = seconds * 1e7;
  constexpr double kTicksBound = 9223372036854775808.0;  // 2^63
  long long ticks = 0;
  if (wanted >= kTicksBound)
    ticks = std::numeric_limits<long long>::max();
  else if (wanted <= -kTicksBound)
    ticks = -std::numeric_limits<long long>::max();
  else if (!std::isnan(wanted))
    ticks = std::llround(wanted);
  std::string sign;
  if (ticks < 0) {
    sign = "-";
    ticks = -ticks;
  }
  const long long totalSeconds = ticks / 10000000;
  const long long fraction = ticks % 10000000;
  const long long days = totalSeconds / 86400;
  const int h = static_cast<int>(totalSeconds / 3600 % 24);
  const int m = static_cast<int>(totalSeconds / 60 % 60);
  const int s = static_cast<int>(totalSeconds % 60);
  char buf[64];
  std::string out = sign;
  if (days > 0) out += std::to_string(days) + ".";
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
  out += buf;
  if (fraction > 0) {
    std::snprintf(buf, sizeof buf, ".%07lld", fraction);
    out += buf;
  }
  return out;
}

bool ReadJsonField(const nlohmann::json& j, TimeSpanSetting& target) {
  if (!j.is_object()) return false;
  // Filled on a copy: a refused member leaves the setting as it was.
  TimeSpanSetting s = target;
  if (auto it = j.find("unit"); it != j.end()) {
    int unit = -1;
    if (it->is_number_integer()) {
      const std::int64_t v = it->get<std::int64_t>();
      if (v >= 0 && v < kUnitCount) unit = static_cast<int>(v);
    } else if (it->is_string()) {
      const std::string& name = it->get_ref<const std::string&>();
      for (int i = 0; i < kUnitCount; ++i)
        if (name == kUnitNames[i]) unit = i;
    }
    if (unit < 0) return false;
    s.unit = static_cast<TimeSpanSetting::Unit>(unit);
  }
  if (auto it = j.find("amount"); it != j.end()) {
    if (!it->is_number()) return false;
    const double amount = it->get<double>();
    // Beyond a float (1e300) the conversion has no value.
    if (!(std::fabs(amount) <= std::numeric_limits<float>::max())) return false;
    s.amount = static_cast<float>(amount);
  }
  target = s;
  return true;
}

void from_json(const nlohmann::json& j, TimeSpanSetting& s) {
  if (!ReadJsonField(j, s))
    engine::Log::Warning("TimeSpanSetting is not readable (" + j.dump() + "); kept " + s.ToString());
}

void to_json(nlohmann::json& j, const TimeSpanSetting& s) {
  const int u = static_cast<int>(s.unit);
  j = nlohmann::json{{"unit", (u >= 0 && u < kUnitCount) ? kUnitNames[u] : "Seconds"}, {"amount", s.amount}};
}

}  // namespace Tidekit
