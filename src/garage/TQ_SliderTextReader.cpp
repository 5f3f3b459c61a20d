#include "garage/TQ_SliderTextReader.h"

#include <cmath>
#include <string>

#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace rr {

void TQ_SliderTextReader::Describe(TypeBuilder<TQ_SliderTextReader>& t) {
  t.Field("multiplier", &TQ_SliderTextReader::multiplier);
}
RR_REGISTER(TQ_SliderTextReader)

std::string TQ_SliderTextReader::TextFor(float value, float multiplier) {
  // Products such as 0.3 × 100 land a hair above the whole number; that hair is not a point more.
  double scaled = static_cast<double>(value) * static_cast<double>(multiplier);
  double nearest = std::round(scaled);
  if (std::abs(scaled - nearest) < 1e-4) scaled = nearest;
  return std::to_string(static_cast<int>(std::ceil(scaled)));
}

void TQ_SliderTextReader::FirstFrame() {
  slider = GetNode().FindInParents<Slider>();
  text = GetNode().Get<TextLabel>();
}

void TQ_SliderTextReader::EveryFrame() {
  Slider* s = slider.Get();
  TextLabel* label = text.Get();
  if (s && label) label->SetText(TextFor(s->Value(), multiplier));
}

}  // namespace rr
