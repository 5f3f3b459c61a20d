#pragma once
// Draws the on-screen driving buttons (steer left and right, brake, throttle) over everything.
#include "platform/input/DrivingControls.h"
#include "platform/render/DrawList2D.h"

#include <climits>

namespace rr {

/// Sort order of the driving buttons' list: over every canvas.
constexpr int kTouchDrivingSortOrder = INT_MAX;

/// The driving buttons as a screen list, each with its label, brighter while held.
DrawList2D DrawTouchDrivingControls(const DrivingControls& controls, const Input& input);

}  // namespace rr
