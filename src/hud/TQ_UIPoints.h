#pragma once
// The floating number shown where points are scored or damage is dealt: the "Display" message
// sets its number, and the node removes itself lifeTime seconds after it is enabled.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class TextLabel;

/// The floating points label (root of the points popup template).
class TQ_UIPoints : public Component {
  RR_TYPE(TQ_UIPoints)
 public:
  float lifeTime = 1.0f;  ///< seconds until the node removes itself

  /// Shows the number.
  void Display(int points);
  /// The label that shows the number (null if the template has none).
  TextLabel* Text() const { return text.Get(); }

  void Created() override;
  void Enabled() override;

 private:
  Handle<TextLabel> text;
};

}  // namespace rr
