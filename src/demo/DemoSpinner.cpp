/*
 * Rotates its node about the world Y axis by degreesPerSecond times the frame's delta, whatever
 * the frame rate.
 */
#include "demo/DemoSpinner.h"

#include "platform/engine/Node.h"
#include "platform/engine/Time.h"

namespace rr {

void DemoSpinner::Describe(TypeBuilder<DemoSpinner>& t) { t.Field("degreesPerSecond", &DemoSpinner::degreesPerSecond); }
RR_REGISTER(DemoSpinner)

void DemoSpinner::EveryFrame() { GetNode().Rotate({0.0f, degreesPerSecond * Time::Delta(), 0.0f}, Space::World); }

}  // namespace rr
