#pragma once
// Content forms of the UI's own value types: alignments and fill methods by name, and the state
// tints of controls as an object.
#include "platform/engine/FieldTraits.h"
#include "platform/ui/CanvasScaling.h"
#include "platform/ui/Font.h"

#include <array>
#include <string>

namespace rr {

/// How an image shows a part of itself.
enum class FillMethod { None, Horizontal, Vertical, Radial };

/// An enumeration authored by name.
template <class E, size_t N>
struct NamedEnumTraits {
  static nlohmann::json Read(E v, const std::array<const char*, N>& names) {
    return names[static_cast<size_t>(v)];
  }
  static std::string Write(E& v, const nlohmann::json& j, const std::array<const char*, N>& names) {
    std::string list;
    for (size_t i = 0; i < N; ++i) {
      if (j.is_string() && j.get<std::string>() == names[i]) {
        v = static_cast<E>(i);
        return "";
      }
      list += std::string(i ? ", " : "") + "\"" + names[i] + "\"";
    }
    return "expected one of " + list;
  }
};

#define RR_UI_NAMED_ENUM(E, ...)                                                            \
  template <>                                                                               \
  struct FieldTraits<E> {                                                                   \
    static constexpr std::array kNames{__VA_ARGS__};                                        \
    static const char* Name() { return #E " name"; }                                        \
    static nlohmann::json Read(E v) { return NamedEnumTraits<E, kNames.size()>::Read(v, kNames); } \
    static std::string Write(E& v, const nlohmann::json& j, LoadContext&, const std::string&) { \
      return NamedEnumTraits<E, kNames.size()>::Write(v, j, kNames);                        \
    }                                                                                       \
    static void Copy(E s, E& d, const CloneMap&) { d = s; }                                 \
  };

RR_UI_NAMED_ENUM(TextAlign, "Left", "Center", "Right")
RR_UI_NAMED_ENUM(TextVerticalAlign, "Top", "Middle", "Bottom")
RR_UI_NAMED_ENUM(FillMethod, "None", "Horizontal", "Vertical", "Radial")
RR_UI_NAMED_ENUM(CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")

#undef RR_UI_NAMED_ENUM

}  // namespace rr
