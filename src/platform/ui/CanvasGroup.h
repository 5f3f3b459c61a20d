#pragma once
// A canvas group fades its element and everything below it, and can make that part of the UI
// ignore the pointer or let the pointer pass through to what lies behind.
#include "platform/engine/TypeBuilder.h"
#include "platform/ui/UiListener.h"
#include "platform/ui/Widget.h"

namespace rr {

/// Alpha and input switches for a subtree.
class CanvasGroup : public Widget {
  RR_TYPE(CanvasGroup)

 public:
  float alpha = 1.0f;         ///< multiplies the alpha of everything below
  bool interactable = true;   ///< false: controls below show disabled and do not react
  bool blocksInput = true;    ///< false: the pointer passes through everything below

  void Enter(UiDrawContext& context) override;
  void Draw(UiDrawContext&, const Rect&) override {}
};

}  // namespace rr
