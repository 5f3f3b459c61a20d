#include "platform/ui/Canvas.h"

#include "platform/engine/InlineVector.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <iterator>

namespace rr {

RR_REGISTER(Canvas)

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("scaling", &Canvas::scaling)
      .Field("sortOrder", &Canvas::sortOrder)
      .Field("worldSpace", &Canvas::worldSpace)
      .Field("worldSize", &Canvas::worldSize)
      .Field("worldUnitsPerUnit", &Canvas::worldUnitsPerUnit)
      .Field("modal", &Canvas::modal)
      .Field("liveInput", &Canvas::liveInput);
}

void Canvas::Created() {
  UiSystem& ui = UiSystem::Ensure();
  if (!worldSpace) ui.AddScreenCanvas(*this);
}

float Canvas::Scale(glm::vec2 screenSize) const { return worldSpace ? 1.0f : scaling.Scale(screenSize); }

namespace {

// Whether the node holds a canvas of its own (it builds apart). Canvas is final: its type says it.
bool HoldsCanvas(const Node& node) {
  for (const auto& c : node.Components())
    if (c->Type() == &Canvas::StaticType() && !c->IsDestroying()) return true;
  return false;
}

}  // namespace

void BuildUiNode(Node& node, UiDrawContext context, const Rect& parentRect, bool isRoot) {
  if (!node.ActiveInHierarchy()) return;
  // One look at each component (this runs for every shown UI node every frame): the first layout,
  // known by its exact type as RectLayout is final, and the enabled widgets.
  RectLayout* layout = nullptr;
  InlineVector<Widget*, 4> widgets;  // a node holds a widget or two: no heap block per node and frame
  for (const auto& c : node.Components()) {
    if (c->IsDestroying()) continue;
    if (c->Type() == &RectLayout::StaticType()) {
      if (!layout) layout = static_cast<RectLayout*>(c.get());
    } else if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->IsEnabled()) {
      widgets.push_back(w);
    }
  }
  const Rect rect = isRoot || !layout || !layout->IsEnabled() ? parentRect : layout->Resolve(parentRect);
  if (layout) layout->SetLastRect(rect);
  for (Widget* w : widgets) w->Enter(context);
  for (Widget* w : widgets) {
    w->SetLastRect(rect);
    w->Draw(context, rect);
  }
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    Node& child = node.Child(i);
    if (!HoldsCanvas(child)) BuildUiNode(child, context, rect, false);
  }
}

void Canvas::Build(glm::vec2 screenSize, UiFrame& frame) {
  DrawList2D list, overlay;
  list.sortOrder = sortOrder;
  std::vector<HitTarget> targets, overlayTargets;
  UiDrawContext context;
  context.list = &list;
  context.overlay = &overlay;
  context.hits = &targets;
  context.overlayHits = &overlayTargets;
  context.scale = Scale(screenSize);
  context.drawing = frame.drawn;
  context.canvasSize = worldSpace ? worldSize : screenSize / context.scale;
  BuildUiNode(GetNode(), context, {glm::vec2(0.0f), context.canvasSize}, true);
  // Open lists go over the rest of this canvas, for the eye and for the pointer.
  std::move(overlay.quads.begin(), overlay.quads.end(), std::back_inserter(list.quads));
  if (worldSpace) {
    // Canvas units run y down from the top-left; the world panel is centred on the node, y up.
    list.worldSpace = true;
    list.transform = GetNode().LocalToWorld() *
                     glm::scale(glm::mat4(1.0f), glm::vec3(worldUnitsPerUnit, -worldUnitsPerUnit, worldUnitsPerUnit)) *
                     glm::translate(glm::mat4(1.0f), glm::vec3(-worldSize * 0.5f, 0.0f));
  } else {
    frame.targets.insert(frame.targets.end(), targets.begin(), targets.end());
    frame.targets.insert(frame.targets.end(), overlayTargets.begin(), overlayTargets.end());
  }
  frame.lists.push_back(std::move(list));
}

}  // namespace rr
