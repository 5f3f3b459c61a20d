#pragma once
// When content fails to load while the game runs, the player sees it: a panel over everything
// with the first error and a way back to the garage (or out, when the garage itself is what
// failed). It is built in code, since the content that would describe it may be what is broken.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"

namespace rr {

/// Shows the content error panel whenever new content errors were reported.
class ContentErrorScreen : public EngineSystem {
 public:
  /// After the scene system's loads of this frame: shows the panel for errors not shown yet, those
  /// of start-up (configuration files) included.
  void BeginFrame() override;
  /// True while the panel is shown (tests).
  bool Shown() const { return panel_.Get() != nullptr; }
  /// The panel's caption of its main button (tests).
  const std::string& MainButtonCaption() const { return caption_; }

 private:
  void Show();
  int seen_ = 0;
  bool backTried_ = false;  // the way back was taken and the garage has not shown since
  Handle<Node> panel_;
  std::string caption_;
};

}  // namespace rr
