#pragma once
// One line of a props manager's list: which prop template, and how many copies of it.
#include "level/TQ_Prop.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// What to scatter: a template and a number of copies.
struct TQ_PropData {
  RR_RECORD(TQ_PropData)
  Handle<TQ_Prop> prop;  ///< the prop template ("template:Name")
  int amount = 1;        ///< copies to make
};

}  // namespace rr
