/*
 * Sorts canvases and builds each element tree into one shared frame. Overlay output is collected
 * apart and joined at the end of its own canvas, so it still lies below canvases of higher order.
 */
#include "platform/ui/UiCanvas.h"

#include <algorithm>

namespace rr {

void UiCanvas::Build(glm::vec2 screenSize, UiFrame& frame) {
  DrawList2D list, overlay;
  list.sortOrder = sortOrder;
  std::vector<HitTarget> overlayTargets;
  UiDrawContext context;
  context.list = &list;
  context.overlay = &overlay;
  context.hits = &frame.targets;
  context.overlayHits = &overlayTargets;
  context.screenSize = screenSize;
  context.scale = scaling.Scale(screenSize);
  // The root is laid out in canvas units: 1920 by 1080 pixels at scale 2 give 960 by 540.
  root.Build(context, {glm::vec2(0.0f), screenSize / context.scale});
  // Open lists go over the rest of this canvas, for the eye and for the pointer.
  std::move(overlay.quads.begin(), overlay.quads.end(), std::back_inserter(list.quads));
  frame.targets.insert(frame.targets.end(), overlayTargets.begin(), overlayTargets.end());
  frame.lists.push_back(std::move(list));
}

UiFrame BuildCanvases(std::span<UiCanvas* const> canvases, glm::vec2 screenSize) {
  // Sorts a copy of the pointers, leaving the caller's order alone.
  std::vector<UiCanvas*> ordered(canvases.begin(), canvases.end());
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const UiCanvas* a, const UiCanvas* b) { return a->sortOrder < b->sortOrder; });
  UiFrame frame;
  for (UiCanvas* canvas : ordered) canvas->Build(screenSize, frame);
  return frame;
}

}  // namespace rr
