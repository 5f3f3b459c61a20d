#pragma once
// A canvas: the root of a UI tree of nodes. A screen canvas fills the screen, scaled from its
// reference resolution; a world canvas is a flat panel placed by its node in the 3D world (health
// bars), `worldSize` canvas units wide and high, centred on the node, y up. Each frame the UI
// system builds every active canvas into a draw list and pointer targets.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/CanvasScaling.h"
#include "platform/ui/Widget.h"

#include <vector>

namespace rr {

/// What building canvases gives: quads to draw and the pointer targets, both in draw order.
struct UiFrame {
  std::vector<DrawList2D> lists;   ///< one per canvas, in increasing sort order
  std::vector<HitTarget> targets;  ///< last is topmost (world canvases place none)
  bool drawn = true;               ///< false: the targets alone were wanted, the lists lack text
};

/// The root of a UI tree.
class Canvas final : public Component {  // final: the UI build knows a canvas by its exact type
  RR_TYPE(Canvas)

 public:
  CanvasScaling scaling;            ///< screen canvases: canvas units to pixels
  int sortOrder = 0;                ///< screen canvases with higher numbers draw over lower ones
  bool worldSpace = false;          ///< placed in the world by the node instead of on the screen
  glm::vec2 worldSize{200.0f, 40.0f};   ///< world canvases: size in canvas units
  float worldUnitsPerUnit = 0.01f;  ///< world canvases: world units per canvas unit
  bool modal = false;               ///< screen canvases: while active, every canvas below it is
                                    ///< neither drawn nor pointed at (full-screen adverts)
  bool liveInput = false;           ///< screen canvases: during an instant replay only the player's
                                    ///< live input points at it (the replay's controls), and only it

  /// Pixels per canvas unit on a screen of this size (1 for world canvases).
  float Scale(glm::vec2 screenSize) const;
  /// Lays out and draws the canvas for a screen size in pixels, appending to a frame.
  void Build(glm::vec2 screenSize, UiFrame& frame);

  void Created() override;
};

/// Lays out and draws a node of a canvas and its children; nodes with their own Canvas are
/// left to it. The node's rectangle comes from its RectLayout, or is `parentRect`.
void BuildUiNode(Node& node, UiDrawContext context, const Rect& parentRect, bool isRoot);

}  // namespace rr
