/*
 * Turns a ternary into a bool; Undefined and values outside the enum throw.
 */
#include "sdk/services/Ternary.h"

#include <stdexcept>

namespace Tidekit {

bool Value(Ternary v) {
  switch (v) {
    case Ternary::True: return true;
    case Ternary::False: return false;
    case Ternary::Undefined: break;
  }
  throw std::logic_error("Ternary value is Undefined");
}

}  // namespace Tidekit
