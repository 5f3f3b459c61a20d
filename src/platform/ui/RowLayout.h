#pragma once
// Lines up the shown children of its node from left to right: each child's RectLayout gets its
// top-left corner at the running offset (`padding` from the left, `spacing` between children),
// vertically centred. Children added at run time (list entries copied from a template) join the
// row in the next frame.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// A horizontal row of UI children.
class RowLayout : public Component {
  RR_TYPE(RowLayout)
 public:
  float spacing = 10.0f;  ///< canvas units between two children
  float padding = 0.0f;   ///< canvas units before the first child

  /// Places the children now.
  void Arrange();
  void EveryFrame() override { Arrange(); }
  void Enabled() override { Arrange(); }
};

}  // namespace rr
