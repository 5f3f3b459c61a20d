#pragma once
// The base of every UI widget component, and what a widget is given while its canvas is built.
// Widgets live on the nodes below a Canvas; a node's RectLayout places it (without one it fills
// its parent); children draw over their parent, later siblings over earlier ones.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/engine/Rect.h"

#include <memory>
#include <vector>

namespace rr {

class Widget;

/// Something the pointer can land on this frame, in screen pixels.
struct HitTarget {
  Rect rect;               ///< pixels
  Handle<Node> node;       ///< the node it belongs to
  Handle<Widget> widget;   ///< the widget that placed it
  int part = 0;            ///< widget-defined (drop-down rows), 0 for the widget itself
  float scale = 1.0f;      ///< the canvas's pixels per canvas unit
};

/// What the tree walk hands each widget: where to draw and what the groups above allow.
struct UiDrawContext {
  DrawList2D* list = nullptr;                     ///< the canvas's quads
  DrawList2D* overlay = nullptr;                  ///< quads drawn after the whole canvas (open lists)
  std::vector<HitTarget>* hits = nullptr;         ///< in draw order
  std::vector<HitTarget>* overlayHits = nullptr;  ///< above every other target
  glm::vec2 canvasSize{0.0f};                     ///< canvas units
  float scale = 1.0f;                             ///< pixels per canvas unit
  float alpha = 1.0f;                             ///< product of the canvas groups above
  bool interactable = true;                       ///< false under a non-interactable canvas group
  bool blocksInput = true;                        ///< false under a group that lets input through
  bool drawing = true;                            ///< false when only the targets are wanted: costly quads (text) may be left out

  /// A quad for a rectangle in canvas units, faded by the groups' alpha.
  Quad2D MakeQuad(const Rect& rect, glm::vec4 color, std::shared_ptr<const Image> image = nullptr) const;
  /// Appends that quad to `list` unless it is fully transparent.
  void Fill(const Rect& rect, glm::vec4 color, std::shared_ptr<const Image> image = nullptr) const;
  /// Registers a pointer target for the widget, given in canvas units.
  void Hit(Widget& widget, const Rect& rect, int part = 0, bool overlayTarget = false) const;
};

/// A UI widget: draws itself in its node's rectangle and answers the pointer.
class Widget : public Component, public PointerReceiver {
 public:
  /// Draws into the context; `rect` is the node's rectangle in canvas units.
  virtual void Draw(UiDrawContext& context, const Rect& rect) = 0;
  /// Called before anything of the node draws; a canvas group changes the context for its subtree.
  virtual void Enter(UiDrawContext&) {}
  /// True if this widget takes presses and clicks (controls).
  virtual bool TakesPress() const { return false; }

  /// A press landed on a part of it; `position` in canvas units.
  virtual void PointerDown(glm::vec2 /*position*/, int /*part*/) {}
  /// The pressing pointer moved; `position` in canvas units.
  virtual void PointerDrag(glm::vec2 /*position*/) {}
  /// The press ended, on the widget or elsewhere.
  virtual void PointerUp() {}
  /// Press and release on the same part.
  virtual void Click(int /*part*/) {}

  /// The node's rectangle from the last build, canvas units.
  const Rect& LastRect() const { return lastRect_; }
  /// Set by the tree walk.
  void SetLastRect(const Rect& rect) { lastRect_ = rect; }

 private:
  Rect lastRect_;
};

}  // namespace rr
