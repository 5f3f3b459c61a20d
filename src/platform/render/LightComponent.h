#pragma once
// A light on a node: the sun (directional, shining along the node's +z), a point light, or a spot
// light pointing along +z. Authored fields: lightType ("Directional", "Point", "Spot"), color, range,
// intensity, spotAngle (full cone, degrees), shadows ("None", "Hard", "Soft"; the sun only). The
// component's enabled switch is the light's on/off switch.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/RenderFieldTraits.h"
#include "platform/render/RenderFrame.h"

namespace rr {

/// A light.
class LightComponent : public Component {
  RR_TYPE(LightComponent)

 public:
  LightKind lightType = LightKind::Point;  ///< what kind ("type" names the component in content)
  glm::vec3 color{1.0f};                  ///< linear colour
  float range = 10.0f;                    ///< point and spot: reach
  float intensity = 1.0f;                 ///< brightness
  float spotAngle = 30.0f;                ///< spot: full cone angle, degrees
  ShadowType shadows = ShadowType::Soft;  ///< the sun's shadows

  /// Switches the light on or off (the component's enabled switch).
  void SetOn(bool on) { SetEnabled(on); }
  /// True while the light shines (enabled on an active node).
  bool IsOn() const { return IsActiveAndEnabled(); }
  /// The light as the renderer takes it (point and spot).
  LocalLight AsLocalLight() const;
  /// The sun as the renderer takes it (directional).
  SunLight AsSun() const;
};

}  // namespace rr
