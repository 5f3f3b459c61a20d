#pragma once
// A canvas: the root of a UI tree, scaled from its reference resolution to the screen, built each
// frame into a draw list for the renderer and pointer targets for the pointer router.
#include "platform/render/DrawList2D.h"
#include "platform/ui/CanvasScaling.h"
#include "platform/ui/UiElement.h"

#include <span>
#include <vector>

namespace rr {

/// What building canvases gives: quads to draw and the pointer targets, both in draw order.
struct UiFrame {
  std::vector<DrawList2D> lists;   ///< one per canvas, in increasing sort order
  std::vector<HitTarget> targets;  ///< last is topmost
};

/// A screen-space canvas.
class UiCanvas {
 public:
  UiElement root{"Canvas"};  ///< the canvas's own element; its rectangle is the whole screen
  CanvasScaling scaling;     ///< canvas units to pixels
  int sortOrder = 0;         ///< canvases with higher numbers draw over lower ones

  /// Lays out and draws the canvas for a screen size (pixels), appending to a frame.
  void Build(glm::vec2 screenSize, UiFrame& frame);
};

/// Builds several canvases into one frame, lower sort orders first (ties keep the given order).
UiFrame BuildCanvases(std::span<UiCanvas* const> canvases, glm::vec2 screenSize);

}  // namespace rr
