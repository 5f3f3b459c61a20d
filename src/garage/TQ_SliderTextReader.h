#pragma once
// Shows the value of the slider it belongs to (its own node's, or the nearest ancestor's) as a
// whole number: the value times `multiplier`, taken up to the next whole number (the ceiling).
// The multiplier lets a 0..1 bar read as a score out of 100; it is 1 unless authored.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class Slider;
class TextLabel;

/// A slider's value as a whole number on a text label.
class TQ_SliderTextReader : public Component {
  RR_TYPE(TQ_SliderTextReader)
 public:
  float multiplier = 1.0f;  ///< the shown number is ceil(value × multiplier)

  /// The text shown for a value: ceil(value × multiplier) in decimal.
  static std::string TextFor(float value, float multiplier = 1.0f);

  void FirstFrame() override;
  void EveryFrame() override;

 private:
  Handle<Slider> slider;
  Handle<TextLabel> text;
};

}  // namespace rr
