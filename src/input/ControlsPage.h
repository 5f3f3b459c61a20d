#pragma once
// Opens and closes the controls page (the key-binding rows with Save and Defaults) over the
// panel it was opened from, which is hidden meanwhile and shown again on Close.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Shows and hides the controls page.
class ControlsPage : public Component {
  RR_TYPE(ControlsPage)
 public:
  Handle<Node> page;      ///< the page's node (inactive while closed)
  Handle<Node> openedFrom;  ///< the panel hidden while the page shows (optional)

  /// Shows the page and hides the panel it was opened from.
  void Open();
  /// Shows the page over this panel, which is hidden until Close (a button's node argument).
  void OpenOver(Node* panel);
  /// Hides the page (a key wait on it is cancelled) and shows the panel again.
  void Close();
  /// True while the page shows.
  bool IsOpen() const;
};

}  // namespace rr
