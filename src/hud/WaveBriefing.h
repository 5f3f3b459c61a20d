#pragma once
// The wave briefing on a level's entrance panel: the current wave's roster (each zombie kind with
// its count and a marker in the colour of the kind's body), the bonus for clearing it and the
// player's best on it. Roster rows beyond the wave's kinds are hidden; a wave with more kinds
// than rows sums the rest in the last row.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/TQ_WaveUnit.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class Node;
class TextLabel;
class ImageWidget;

/// Fills the entrance panel's briefing from the wave list and the stored bests.
class WaveBriefing : public Component {
  RR_TYPE(WaveBriefing)
 public:
  std::vector<Handle<Node>> rows;  ///< one per zombie kind; each has a "Marker" image and a "Label" text
  Handle<TextLabel> bonusText;     ///< "Bonus: 150 coins"
  Handle<TextLabel> bestText;      ///< WaveBests::Summary

  /// One roster line: a kind, how many, and its marker colour.
  struct Line {
    std::string name;
    int amount = 0;
    glm::vec4 color{1.0f};
  };
  /// The roster of the wave at `index` of the wave list, kinds merged in list order.
  static std::vector<Line> Roster(int index);
  /// The roster of a list of units, kinds merged in list order.
  static std::vector<Line> Roster(const std::vector<TQ_WaveUnit>& units);
  /// The colour a kind's template shows most: its "Body" mesh, else its first mesh.
  static glm::vec4 KindColor(const Node* enemyTemplate);
  /// Fills the labels for the wave at `index` with the bests under `stem`.
  void Show(int index, const std::string& stem);
  /// Fills the labels for a roster and bonus with the bests under `stem`.
  void Show(const std::vector<TQ_WaveUnit>& units, int bonus, const std::string& stem);

  void FirstFrame() override;
};

}  // namespace rr
