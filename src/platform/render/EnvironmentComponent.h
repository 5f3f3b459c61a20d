#pragma once
// A scene's sky, ambient light and fog, one per scene (the first active one counts). Authored
// fields: skyZenith, skyHorizon, skyGround, ambient, fog, fogColor, fogStart, fogEnd.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/RenderFrame.h"

namespace rr {

/// Sky, ambient light and fog.
class EnvironmentComponent : public Component {
  RR_TYPE(EnvironmentComponent)

 public:
  glm::vec3 skyZenith = Sky{}.zenith;    ///< straight up
  glm::vec3 skyHorizon = Sky{}.horizon;  ///< at the horizon
  glm::vec3 skyGround = Sky{}.ground;    ///< below it
  glm::vec3 ambient = Sky{}.ambient;     ///< ambient light
  bool fog = false;                      ///< distance fog on
  glm::vec3 fogColor = Fog{}.color;      ///< fog colour
  float fogStart = Fog{}.start;          ///< fog begins
  float fogEnd = Fog{}.end;              ///< full fog
};

}  // namespace rr
