#pragma once
// The coin side of a result panel: the balance after the game's points (and any bonus) were paid,
// and what the next purchase is and how far off it lies, so that a finished wave always says what
// it earned toward.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class TextLabel;

/// Balance and next-purchase labels, filled when the game finishes.
class ResultCoins : public Component {
  RR_TYPE(ResultCoins)
 public:
  std::vector<Handle<TextLabel>> balanceTexts;  ///< "You have N coins"
  std::vector<Handle<TextLabel>> nextTexts;     ///< what the next purchase is, and how many coins it still needs

  /// The cheapest vehicle or weapon of the driven vehicle not yet owned: its shown name and
  /// price, or an empty name when everything is owned.
  struct Purchase {
    std::string name;
    int price = 0;
  };
  static Purchase NextPurchase();
  /// The caption for a balance and the next purchase.
  static std::string NextCaption(int balance, const Purchase& next);
  /// "ArmoredVan" -> "Armored Van".
  static std::string Spaced(const std::string& name);

  void Enabled() override;
  void Disabled() override;

 private:
  void TQ_GamePlayManager_OnGameFinished(bool success, int playerScore, int waveScore);
};

}  // namespace rr
