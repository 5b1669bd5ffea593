#include "sdk/services/TimeSpanSetting.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Tidekit {
namespace {

constexpr const char* kUnitNames[] = {"Weeks", "Days", "Hours", "Minutes", "Seconds", "Milliseconds"};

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

void from_json(const nlohmann::json& j, TimeSpanSetting& target) {
  // Filled on a copy: a refused member leaves the setting as it was.
  TimeSpanSetting s = target;
  if (auto it = j.find("unit"); it != j.end()) {
    if (it->is_number_integer()) {
      int v = it->get<int>();
      if (v < 0 || v > 5) throw std::invalid_argument("TimeSpanSetting: unknown unit " + std::to_string(v));
      s.unit = static_cast<TimeSpanSetting::Unit>(v);
    } else {
      const std::string name = it->get<std::string>();
      bool found = false;
      for (int i = 0; i < 6; ++i)
        if (name == kUnitNames[i]) {
          s.unit = static_cast<TimeSpanSetting::Unit>(i);
          found = true;
        }
      if (!found) throw std::invalid_argument("TimeSpanSetting: unknown unit " + name);
    }
  }
  if (auto it = j.find("amount"); it != j.end()) {
    const double amount = it->get<double>();
    // Beyond a float (1e300) the conversion has no value; refused as a bad unit is.
    if (!(std::fabs(amount) <= std::numeric_limits<float>::max()))
      throw std::invalid_argument("TimeSpanSetting: the amount " + it->dump() + " is out of range");
    s.amount = static_cast<float>(amount);
  }
  target = s;
}

void to_json(nlohmann::json& j, const TimeSpanSetting& s) {
  const int u = static_cast<int>(s.unit);
  j = nlohmann::json{{"unit", (u >= 0 && u <= 5) ? kUnitNames[u] : "Seconds"}, {"amount", s.amount}};
}

}  // namespace Tidekit
