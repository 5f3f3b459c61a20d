/*
 * Replaces the start scene with the garage on the first frame.
 */
#include "garage/OpenGarage.h"

#include "platform/scene/SceneSystem.h"

namespace rr {

void OpenGarage::Describe(TypeBuilder<OpenGarage>&) {}
RR_REGISTER(OpenGarage)

void OpenGarage::FirstFrame() { Scenes::Load(1); }

}  // namespace rr
