#pragma once
// Makes the light on its node flicker and wander like a fire: its intensity and its place one
// unit above the parent follow noise in game time, so a paused game holds the flame still.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class LightComponent;

class TQ_FireLight : public Component {
  RR_TYPE(TQ_FireLight)
 public:
  float m_Rnd = 0.0f;              ///< this light's offset into the noise, drawn on the first frame
  bool m_Burning = true;           ///< flickering; cleared for good by Extinguish
  Handle<LightComponent> m_Light;  ///< the light on this node, found on the first frame

  /// Stops the flicker where it is and switches the light off; it cannot be lit again.
  void Extinguish();

  void FirstFrame() override;
  void EveryFrame() override;
};

}  // namespace rr
