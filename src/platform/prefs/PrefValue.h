#pragma once
// The three kinds of value the preference store keeps, and how they print.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rr {

/// Kind of a stored value; the numbers are what the database keeps in its "type" column.
enum class PrefType { Int = 1, Float = 2, String = 3 };

/// A stored value: a 32-bit integer, a 32-bit real or a string (the variant index follows PrefType).
using PrefValue = std::variant<std::int32_t, float, std::string>;

/// One key with its value.
struct PrefEntry {
  std::string key;  ///< the key exactly as written
  PrefValue value;  ///< its typed value
};

/// The kind of a value.
PrefType TypeOf(const PrefValue& value);
/// "int", "float" or "string": the words the support command and listings use.
std::string_view PrefTypeName(PrefType type);
/// The kind named by "int", "float" or "string"; empty for any other word.
std::optional<PrefType> PrefTypeFromName(std::string_view name);
/// The value as text: integers in decimal, reals in the shortest form that reads back exactly.
std::string PrefValueText(const PrefValue& value);

}  // namespace rr
