#pragma once
// The garage's daily-wave button beside the wave list: today's date, level, modifier and number
// of zombies, today's best, and whether today's first win (the one that pays) is still to come.
// Its labels are filled whenever it is shown; its click plays the wave (authored onClick to
// TQ_MainMenuManager.PlayDailyWave, a key invoker for keys and the controller).
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class TextLabel;

/// Fills the daily-wave button's labels.
class DailyWaveButton : public Component {
  RR_TYPE(DailyWaveButton)
 public:
  Handle<TextLabel> titleText;    ///< "DAILY WAVE · DEC 24"
  Handle<TextLabel> detailsText;  ///< "Farm · Night · 38 zombies"
  Handle<TextLabel> bestText;     ///< today's best
  Handle<TextLabel> payoutText;   ///< whether today's first win still pays

  /// Fills the labels from today's plan and the store.
  void Refresh();

  void Enabled() override;
  void EveryFrame() override;

 private:
  bool stale_ = true;
};

}  // namespace rr
