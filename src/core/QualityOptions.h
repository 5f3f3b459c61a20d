#pragma once
// One set of quality levels the options panel offers: a display name and an engine quality level
// for each of the low, medium and high choices.
#include <string>

#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Quality levels of the options panel.
struct QualityOptions {
  RR_RECORD(QualityOptions)
  std::string lowName = "Low Name";
  int lowIndex = 0;
  std::string medName = "Medium Name";
  int medIndex = 1;
  std::string highName = "High Name";
  int highIndex = 2;
};

}  // namespace rr
