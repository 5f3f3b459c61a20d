#pragma once
// The wave list of the garage: a template node copied once per wave into lines of ten.
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class Button;
class TextLabel;

/// The wave-button template and the lines that receive its copies.
struct WaveButton {
  RR_RECORD(WaveButton)
  /// Waves to a line.
  static constexpr int kPerLine = 10;

  Handle<Node> content;        ///< the template, a node of the garage scene
  Handle<Button> selectButton; ///< inside the template: starts the wave
  Handle<Node> locked;         ///< inside the template: the lock overlay
  Handle<Node> star1, star2, star3;  ///< inside the template; shown as authored
  Handle<TextLabel> name;      ///< inside the template: the wave's caption
  std::vector<Handle<Node>> lines;   ///< the lines, first line first
};

}  // namespace rr
