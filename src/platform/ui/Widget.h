#pragma once
// The base of every UI widget, and what a widget is given while its canvas is built.
#include "platform/render/DrawList2D.h"
#include "platform/ui/Rect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rr {

class UiElement;
class Widget;

/// Something the pointer can land on this frame, in screen pixels.
struct HitTarget {
  Rect rect;                   ///< pixels
  std::uint64_t elementId = 0; ///< the element it belongs to
  std::uint64_t widgetId = 0;  ///< the widget that placed it
  int part = 0;                ///< widget-defined (drop-down items), 0 for the widget itself
  float scale = 1.0f;          ///< the canvas's pixels per canvas unit
};

/// What the tree walk hands each widget: where to draw and what the groups above allow.
struct UiDrawContext {
  DrawList2D* list = nullptr;            ///< the canvas's quads
  DrawList2D* overlay = nullptr;         ///< quads drawn after the whole canvas (open lists)
  std::vector<HitTarget>* hits = nullptr;         ///< in draw order
  std::vector<HitTarget>* overlayHits = nullptr;  ///< above every other target
  glm::vec2 screenSize{0.0f};            ///< pixels
  float scale = 1.0f;                    ///< pixels per canvas unit
  float alpha = 1.0f;                    ///< product of the canvas groups above
  bool interactable = true;              ///< false under a non-interactable canvas group
  bool blocksInput = true;               ///< false under a canvas group that lets input through
  std::uint64_t elementId = 0;           ///< the element being drawn

  /// A quad for a rectangle in canvas units, faded by the groups' alpha.
  Quad2D MakeQuad(const Rect& rect, glm::vec4 color, std::shared_ptr<const Image> image = nullptr) const;
  /// Appends that quad to `list` unless it is fully transparent.
  void Fill(const Rect& rect, glm::vec4 color, std::shared_ptr<const Image> image = nullptr) const;
  /// Registers a pointer target for the widget, given in canvas units.
  void Hit(const Widget& widget, const Rect& rect, int part = 0, bool overlayTarget = false) const;
};

/// A UI widget: draws itself in its element's rectangle and answers the pointer.
class Widget {
 public:
  Widget();
  virtual ~Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  /// A number that names this widget for as long as it lives.
  std::uint64_t Id() const { return id_; }
  /// The widget with this id, or null once it is gone.
  static Widget* Find(std::uint64_t id);

  /// Draws into the context; `rect` is the element's rectangle in canvas units.
  virtual void Draw(UiDrawContext& context, const Rect& rect) = 0;
  /// Called before children draw; a canvas group changes the context for its subtree.
  virtual void Enter(UiDrawContext&) {}
  /// True if the pointer stops at this widget (images and controls).
  virtual bool CatchesPointer() const { return false; }
  /// True if this widget takes presses and clicks (controls).
  virtual bool TakesPress() const { return false; }

  /// The pointer came over the widget.
  virtual void PointerEnter() {}
  /// The pointer left it.
  virtual void PointerExit() {}
  /// A press landed on a part of it; `position` in canvas units.
  virtual void PointerDown(glm::vec2 /*position*/, int /*part*/) {}
  /// The pressing pointer moved; `position` in canvas units.
  virtual void PointerDrag(glm::vec2 /*position*/) {}
  /// The press ended, on the widget or elsewhere.
  virtual void PointerUp() {}
  /// Press and release on the same part.
  virtual void Click(int /*part*/) {}

 private:
  std::uint64_t id_;
};

}  // namespace rr
