/*
 * Converts between a stored value's variant alternative, its PrefType, and the words and text that
 * show it. PrefTypeFromName compares against PrefTypeName, so the two stay in step.
 */
#include "platform/prefs/PrefValue.h"

#include <charconv>

namespace rr {

PrefType TypeOf(const PrefValue& value) {
  switch (value.index()) {
    case 0: return PrefType::Int;
    case 1: return PrefType::Float;
    default: return PrefType::String;
  }
}

std::string_view PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "unknown";
}

std::optional<PrefType> PrefTypeFromName(std::string_view name) {
  for (PrefType t : {PrefType::Int, PrefType::Float, PrefType::String}) {
    if (PrefTypeName(t) == name) return t;
  }
  return std::nullopt;
}

std::string PrefValueText(const PrefValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  char buf[64];
  std::to_chars_result r = std::holds_alternative<float>(value)
                               ? std::to_chars(buf, buf + sizeof buf, std::get<float>(value))
                               : std::to_chars(buf, buf + sizeof buf, std::get<std::int32_t>(value));
  // to_chars writes no terminator, so r.ptr marks the end. The buffer is ample: the longest 32-bit
  // integer takes 11 characters.
  return std::string(buf, r.ptr);
}

}  // namespace rr
