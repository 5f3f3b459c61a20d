#pragma once
// The daily wave's words on a level's HUD: the entrance panel's tip names the day's modifier and
// whether a win still pays today; the result panels say what the game paid ("Already won today:
// no coins this time"); the win panel's NEXT WAVE row gives way to a RESTART and QUIT pair (RESTART
// the default for Enter and a controller's A), since the daily wave has no next; so do the
// campaign's last two waves. In any other campaign wave it hides its note labels and changes nothing else.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class Node;
class TextLabel;

/// Fills the HUD's daily-wave labels.
class DailyWaveNote : public Component {
  RR_TYPE(DailyWaveNote)
 public:
  std::vector<Handle<TextLabel>> tipTexts;   ///< the entrance tip: modifier and today's payout
  std::vector<Handle<TextLabel>> noteTexts;  ///< the result panels' payout line (shown only in the daily wave)
  std::vector<Handle<Node>> campaignOnly;    ///< hidden in the daily wave and the campaign's last two
  std::vector<Handle<Node>> dailyOnly;       ///< shown there only (RESTART and QUIT without NEXT WAVE)

  void Enabled() override;
  void Disabled() override;
  void FirstFrame() override;

 private:
  void TQ_GamePlayManager_OnGameFinished(bool success, int playerScore, int waveScore);
};

}  // namespace rr
