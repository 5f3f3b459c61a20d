/*
 * Owns a tree of elements and walks it each build, parents before children. Each element registers
 * its id on construction and removes it on destruction, so lookups by id don't find dead elements.
 */
#include "platform/ui/UiElement.h"

#include "platform/ui/IdRegistry.h"

namespace rr {

UiElement::UiElement(std::string elementName)
    : name(std::move(elementName)), id_(IdRegistry<UiElement>::Add(this)) {}

UiElement::~UiElement() { IdRegistry<UiElement>::Remove(id_); }

UiElement* UiElement::Find(std::uint64_t id) { return IdRegistry<UiElement>::Find(id); }

UiElement& UiElement::AddChild(std::string childName, const RectLayout& childLayout) {
  children_.push_back(std::make_unique<UiElement>(std::move(childName)));
  UiElement& child = *children_.back();
  child.parent_ = this;
  child.layout = childLayout;
  return child;
}

// Takes one name per step, and the first child wins among equal names. An empty path gives this
// element; a missing name ends the loop with null.
UiElement* UiElement::FindPath(std::string_view path) {
  UiElement* at = this;
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    UiElement* next = nullptr;
    for (const auto& child : at->children_)
      if (child->name == part) { next = child.get(); break; }
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

bool UiElement::ActiveInTree() const {
  for (const UiElement* e = this; e; e = e->parent_)
    if (!e->active) return false;
  return true;
}

void UiElement::Build(UiDrawContext context, const Rect& parentRect) {
  // A hidden element keeps the rectangle of its last visible build.
  if (!active) return;
  // A root ignores its own layout.
  lastRect_ = parent_ ? layout.Resolve(parentRect) : parentRect;
  context.elementId = id_;
  // Every widget enters before one draws. The context is a copy, so fields changed here reach the
  // children but not the siblings.
  for (const auto& widget : widgets_) widget->Enter(context);
  for (const auto& widget : widgets_) widget->Draw(context, lastRect_);
  for (const auto& child : children_) child->Build(context, lastRect_);
}

}  // namespace rr
