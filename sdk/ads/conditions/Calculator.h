#pragma once
// Calculator: the comparisons that show conditions are written with. The left
// operand is always the measured value, the right one the threshold, so
// Calculate(elapsed, GreaterThanOrEqualTo, 30) reads "at least 30 passed".
#include <string>
#include <vector>

namespace Tidekit::Conditions {

class Calculator {
 public:
  enum class CompareOperation {
    Equal = 0,
    NotEqual = 1,
    Greater = 2,
    Less = 3,
    GreaterThanOrEqualTo = 4,
    LessThanOrEqualTo = 5
  };
  enum class BooleanOperation { And = 0, Or = 1, Xor = 2 };

  /// An operation outside the six logs "unexpected operation type {0}" and
  /// yields true, so a broken setting never blocks an ad for good.
  [[nodiscard]] static bool Calculate(int value1, CompareOperation operation, int value2);
  [[nodiscard]] static bool Calculate(float value1, CompareOperation operation, float value2);
  /// Time spans, in seconds.
  [[nodiscard]] static bool Calculate(double seconds1, CompareOperation operation, double seconds2);

  /// "==", "!=", ">", "<", ">=", "<="; "" (and the error) for other values.
  [[nodiscard]] static std::string ToMarkString(CompareOperation operation);
  /// "EQ", "NOT", "GT", "LT", "GTE", "LTE"; "" (and the error) for other values.
  [[nodiscard]] static std::string ToShortString(CompareOperation operation);
  [[nodiscard]] static const std::vector<std::string>& MarkStringListOfCompareOp();
};

using CompareOperation = Calculator::CompareOperation;

}  // namespace Tidekit::Conditions
