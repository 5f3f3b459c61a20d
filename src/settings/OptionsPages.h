#pragma once
// The pages of the options menu (sound, controls, graphics, display) behind a row of tabs: one
// page shows at a time, and its tab is coloured. Closing a page disables what is on it, so the
// sound page's levels are stored as the player moves to another tab.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class Button;

/// Tabbed pages.
class OptionsPages : public Component {
  RR_TYPE(OptionsPages)
 public:
  std::vector<Handle<Node>> pages;               ///< in tab order
  std::vector<Handle<Button>> tabs;              ///< one per page
  glm::vec4 selectedColor{0.85f, 0.35f, 0.16f, 1.0f};  ///< the open page's tab
  glm::vec4 idleColor{0.17f, 0.2f, 0.25f, 1.0f};       ///< the other tabs
  int startPage = 0;                             ///< shown when the menu opens

  /// Shows page `index` and hides the others.
  void ShowPage(int index);
  /// The page shown.
  int Page() const { return page; }

  void Enabled() override;

 private:
  int page = -1;
};

}  // namespace rr
