#pragma once
// Field values as JSON values, for the few files that work on JSON itself (the content loader,
// dumps, field traits with long bodies). Component headers include FieldTraits.h, not this.
#include "platform/engine/Json.h"

#include "platform/engine/FieldTraits.h"

namespace rr {

/// v as content writes it.
template <class T>
nlohmann::json FieldToJson(const T& v) {
  nlohmann::json j;
  ReadField(v, JsonOut(j));
  return j;
}

}  // namespace rr
