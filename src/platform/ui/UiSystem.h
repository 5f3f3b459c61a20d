#pragma once
// The UI's place in the frame: after input is polled it routes the pointers against the targets
// of the last drawn frame (what the player saw), and at render time it builds every active canvas
// of the open scenes (and the touch driving buttons while something drives with them) into draw
// lists, which it hands to the render system as a canvas provider. Layout and pointers use window
// coordinates; the lists are scaled to the drawable size the renderer gives.
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerRouter.h"

namespace rr {

/// Builds and routes the UI of the open scenes.
class UiSystem : public EngineSystem {
 public:
  /// The current engine's UI system, added on first use (after the input system, so it sees
  /// this frame's input).
  static UiSystem& Ensure();

  void PollInput() override { Route(Input::Main()); }
  /// During an instant replay: the player's live input goes to the live canvases only.
  void PollLiveInput() override;
  /// Builds the lists unless the renderer already asked for them this frame. Headless, only the
  /// pointer targets are built (the screen canvases without their text); Lists() completes them
  /// when asked.
  void Render() override;

  /// Routes the pointers of `input` against the last built targets (builds first if none).
  void Route(const Input& input);
  /// Builds every active canvas for a screen size in pixels.
  void Build(glm::vec2 screenSize) { BuildFrame(screenSize, true, true); }
  /// The draw lists of the last build, in increasing sort order; the renderer draws them.
  const std::vector<DrawList2D>& Lists();
  /// The pointer targets of the last build, last topmost.
  const std::vector<HitTarget>& Targets() const { return frame_.targets; }
  /// The targets of the live canvases (liveInput) of the last build, apart from Targets().
  const std::vector<HitTarget>& LiveTargets() const { return liveTargets_; }
  /// What the player's own hands can press: the live targets during an instant replay, else Targets().
  const std::vector<HitTarget>& PlayerTargets() const { return Input::LiveApart() ? liveTargets_ : frame_.targets; }
  /// The node drawn over `widget`'s centre in the last build that would take a press there
  /// instead of it (an open panel, another control); null when the widget is on top there or
  /// was not drawn. Among Targets(), or the targets given.
  Node* CoveredBy(const Widget& widget, const std::vector<HitTarget>* among = nullptr) const;
  /// The control that takes a press landing on a target, as the pointer router picks it.
  static Widget* PressTaker(const HitTarget& hit);
  /// True if a pointer is over the UI this frame.
  bool PointerOverUi() const { return router_.PointerOverUi(); }
  /// During an instant replay: true if one of the player's own pointers is over a live canvas.
  bool LivePointerOverUi() const { return liveRouter_.PointerOverUi(); }
  /// The pointer router.
  PointerRouter& Router() { return router_; }
  /// Lists a canvas made for the screen (Canvas::Created does it), so that a headless build finds
  /// the screen canvases without walking a crowd's world canvases. A canvas counts as the kind it
  /// was made as: `worldSpace` is authored, and a screen canvas later turned into a world one is
  /// dropped from the headless build all the same.
  void AddScreenCanvas(Canvas& canvas) { screenCanvases_.emplace_back(&canvas); }

 private:
  void HandToRenderer();
  // `drawn`: every canvas with all its quads, else the screen canvases' targets. `frameBuild`: the
  // frame's own build (the touch buttons count it), not a later completion of its lists.
  void BuildFrame(glm::vec2 screenSize, bool drawn, bool frameBuild);
  bool BuiltThisShow() const;
  // The canvases of the build: every active one when drawn, else the active screen ones.
  std::vector<Canvas*> CanvasesToBuild(bool drawn);
  UiFrame frame_;
  std::vector<Handle<Canvas>> screenCanvases_;  // in creation order
  std::vector<HitTarget> liveTargets_;
  glm::vec2 builtSize_{0.0f};
  PointerRouter router_, liveRouter_;
  std::uint64_t builtShown_ = ~std::uint64_t(0);  // shown frame of the last build
  bool built_ = false;
  std::uint64_t builtFrame_ = ~std::uint64_t(0);  // engine frame of the last build
  // At the render system, once it exists. Systems live as long as their engine, so the provider
  // never outlives this.
  int providerId_ = 0;
};

}  // namespace rr
