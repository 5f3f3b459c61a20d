#pragma once
// Content forms of the UI's own value types: alignments and fill methods by name, and the state
// tints of controls as an object.
#include "platform/engine/FieldTraits.h"
#include "platform/ui/CanvasScaling.h"
#include "platform/ui/Font.h"

namespace rr {

/// How an image shows a part of itself.
enum class FillMethod { None, Horizontal, Vertical, Radial };

RR_NAMED_ENUM(TextAlign, {{TextAlign::Left, "Left"}, {TextAlign::Center, "Center"}, {TextAlign::Right, "Right"}})
RR_NAMED_ENUM(TextVerticalAlign,
              {{TextVerticalAlign::Top, "Top"}, {TextVerticalAlign::Middle, "Middle"}, {TextVerticalAlign::Bottom, "Bottom"}})
RR_NAMED_ENUM(FillMethod, {{FillMethod::None, "None"}, {FillMethod::Horizontal, "Horizontal"},
                           {FillMethod::Vertical, "Vertical"}, {FillMethod::Radial, "Radial"}})
RR_NAMED_ENUM(CanvasScaleMode,
              {{CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"}, {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}})

}  // namespace rr
