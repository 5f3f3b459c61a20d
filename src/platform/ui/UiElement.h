#pragma once
// A UI element: a rectangle in the UI tree with its widgets and child elements. Children draw
// after (over) their parent and later siblings over earlier ones.
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/Widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

/// A node of the UI tree.
class UiElement {
 public:
  /// A root element (a canvas's).
  explicit UiElement(std::string name = "Canvas");
  ~UiElement();
  UiElement(const UiElement&) = delete;
  UiElement& operator=(const UiElement&) = delete;

  std::string name;             ///< for paths and messages
  bool active = true;           ///< false hides the element and its children
  RectLayout layout = RectLayout::Stretch();  ///< place in the parent
  UiEvent<> onPointerEnter;     ///< the pointer came over this element or one below it
  UiEvent<> onPointerExit;      ///< the pointer left it
  UiEvent<> onPointerClick;     ///< this element (or the control on it) was clicked

  /// A number that names this element for as long as it lives.
  std::uint64_t Id() const { return id_; }
  /// The element with this id, or null once it is gone.
  static UiElement* Find(std::uint64_t id);

  /// Adds a child at the end (drawn over the earlier ones).
  UiElement& AddChild(std::string childName, const RectLayout& childLayout = RectLayout::Stretch());
  /// Adds a widget; widgets of one element draw in the order they were added.
  template <typename W>
  W& Add() {
    widgets_.push_back(std::make_unique<W>());
    return static_cast<W&>(*widgets_.back());
  }
  /// The first widget of the type on this element, or null.
  template <typename W>
  W* Get() const {
    for (const auto& w : widgets_)
      if (auto* typed = dynamic_cast<W*>(w.get())) return typed;
    return nullptr;
  }
  /// The element at a path of child names below this one ("Panel/Ok"), or null.
  UiElement* FindPath(std::string_view path);
  /// The parent, or null for a root.
  UiElement* Parent() const { return parent_; }
  /// The children in draw order.
  const std::vector<std::unique_ptr<UiElement>>& Children() const { return children_; }
  /// The widgets in draw order.
  const std::vector<std::unique_ptr<Widget>>& Widgets() const { return widgets_; }
  /// True if this element and all its parents are active.
  bool ActiveInTree() const;
  /// The rectangle from the last build, canvas units.
  const Rect& LastRect() const { return lastRect_; }

  /// Lays out and draws this element and its children (used by the canvas).
  void Build(UiDrawContext context, const Rect& parentRect);

 private:
  std::uint64_t id_;
  UiElement* parent_ = nullptr;
  std::vector<std::unique_ptr<UiElement>> children_;
  std::vector<std::unique_ptr<Widget>> widgets_;
  Rect lastRect_;
};

}  // namespace rr
