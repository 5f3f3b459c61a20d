#pragma once
// The garage's developer panel (add coins, unlock every wave): shown only when the game was
// started with `--developer`; players never see it.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Shows or hides the developer panel of the garage.
class GarageDeveloperPanel : public Component {
  RR_TYPE(GarageDeveloperPanel)
 public:
  Handle<Node> panel;  ///< the developer panel node

  /// Whether developer panels are shown in this run (the command line sets it).
  static void SetAllowed(bool allowed);
  /// True in a `--developer` run.
  static bool Allowed();

  void Enabled() override;
};

}  // namespace rr
