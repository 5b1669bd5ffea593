/*
 * Evaluates a comparison whose operator is picked at run time, and gives each operator its text
 * forms. The Calculate overloads share one template, so all three number types follow the same
 * rules.
 */
#include "sdk/ads/conditions/Calculator.h"

#include "engine/core/Log.h"

namespace Tidekit::Conditions {
namespace {

void LogUnexpected(CompareOperation operation) {
  engine::Log::Error("unexpected operation type " + std::to_string(static_cast<int>(operation)));
}

// Floating-point values are compared exactly, with no tolerance: a measured 30.01 is not Equal to
// 30, so elapsed times are better tested with the ordered operators.
template <class T>
bool Compare(const T& a, CompareOperation operation, const T& b) {
  switch (operation) {
    case CompareOperation::Equal: return a == b;
    case CompareOperation::NotEqual: return a != b;
    case CompareOperation::Greater: return a > b;
    case CompareOperation::Less: return a < b;
    case CompareOperation::GreaterThanOrEqualTo: return a >= b;
    case CompareOperation::LessThanOrEqualTo: return a <= b;
  }
  LogUnexpected(operation);
  return true;
}

const std::vector<std::string>& Marks() {
  // The order must match the enum values, which serve as indexes: GreaterThanOrEqualTo is 4 and
  // finds ">=". A new operator needs an entry here and in kShort, and a higher bound in both range
  // checks.
  static const std::vector<std::string> marks{"==", "!=", ">", "<", ">=", "<="};
  return marks;
}

}  // namespace

bool Calculator::Calculate(int value1, CompareOperation operation, int value2) {
  return Compare(value1, operation, value2);
}
bool Calculator::Calculate(float value1, CompareOperation operation, float value2) {
  return Compare(value1, operation, value2);
}
bool Calculator::Calculate(double seconds1, CompareOperation operation, double seconds2) {
  return Compare(seconds1, operation, seconds2);
}

std::string Calculator::ToMarkString(CompareOperation operation) {
  const int i = static_cast<int>(operation);
  if (i < 0 || i > 5) {
    LogUnexpected(operation);
    return "";
  }
  return Marks()[i];
}

std::string Calculator::ToShortString(CompareOperation operation) {
  static const char* const kShort[] = {"EQ", "NOT", "GT", "LT", "GTE", "LTE"};
  const int i = static_cast<int>(operation);
  if (i < 0 || i > 5) {
    LogUnexpected(operation);
    return "";
  }
  return kShort[i];
}

const std::vector<std::string>& Calculator::MarkStringListOfCompareOp() { return Marks(); }

}  // namespace Tidekit::Conditions
