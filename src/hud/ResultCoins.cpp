/*
 * When the game finishes, the handler reads the coin balance, asks for the cheapest item not yet
 * owned, and writes both as text into the two label lists. The search, the caption and the name
 * spacing are static and keep no state, so they also work without a component; RunReport borrows
 * the spacing for its own names.
 */
#include "hud/ResultCoins.h"

#include <cctype>
#include <climits>

#include "core/TQ_API.h"
#include "core/TQ_GamePlayManager.h"
#include "core/TQ_PlayerVehicles.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Node.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/TextLabel.h"
#include "vehicle/TQ_PlayerManager.h"
#include "vehicle/TQ_Weapons.h"

namespace rr {

void ResultCoins::Describe(TypeBuilder<ResultCoins>& t) {
  t.Field("balanceTexts", &ResultCoins::balanceTexts).Field("nextTexts", &ResultCoins::nextTexts);
}
RR_REGISTER(ResultCoins)

std::string ResultCoins::Spaced(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // A space goes in only between a lower-case letter and a capital, so a run of capitals stays
    // together: "TNTTruck" is returned unchanged. The casts matter because the character tests are
    // undefined for negative char values.
    if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(name[i - 1]))) out += ' ';
    out += name[i];
  }
  return out;
}

ResultCoins::Purchase ResultCoins::NextPurchase() {
  // INT_MAX marks that nothing was found yet, so the first real price below it wins.
  Purchase best{"", INT_MAX};
  auto consider = [&best](const std::string& name, int price) {
    // The strict comparison keeps the first of equal prices, and vehicles are considered before
    // weapons. Items priced zero or less are never offered.
    if (price > 0 && price < best.price) best = {Spaced(name), price};
  };
  if (TQ_PlayerVehicles* vehicles = TQ_PlayerVehicles::Instance()) {
    for (const auto& v : vehicles->playerVehicles) {
      const TQ_PlayerManager* vehicle = v.vehicle.Get();
      if (!vehicle || v.unlocked || v.price <= 0) continue;
      // The ownership key is built from the raw node name; spacing is applied just for display.
      const std::string& name = vehicle->GetNode().Name();
      if (!Prefs::HasKey(name + "Owned")) consider(name, v.price);
    }
  }
  if (TQ_GamePlayManager* manager = TQ_GamePlayManager::Instance())
    if (TQ_PlayerManager* car = manager->playerVehicle.Get())
      if (const TQ_Weapons* weapons = car->GetNode().Get<TQ_Weapons>())
        for (const TQ_WeaponData& w : weapons->weapons)
          if (!Prefs::HasKey(weapons->OwnershipKey(w.weaponName))) consider(w.weaponName, w.weaponPrice);
  // Turns the marker into an empty name, which NextCaption tests for.
  if (best.price == INT_MAX) best = {};
  return best;
}

std::string ResultCoins::NextCaption(int balance, const Purchase& next) {
  if (next.name.empty()) return "Everything in the garage is yours";
  // An exact balance is enough: 500 coins for a price of 500 is buyable, while 300 coins give "200
  // more coins buy the ...".
  if (balance >= next.price) return next.name + " (" + std::to_string(next.price) + ") is yours to buy in the garage";
  return std::to_string(next.price - balance) + " more coins buy the " + next.name;
}

void ResultCoins::Enabled() {
  TQ_GamePlayManager::OnGameFinished.Add(this, &ResultCoins::TQ_GamePlayManager_OnGameFinished);
}

void ResultCoins::Disabled() {
  TQ_GamePlayManager::OnGameFinished.Remove(this, &ResultCoins::TQ_GamePlayManager_OnGameFinished);
}

// Raised after the coins were paid, so the store already holds the new balance.
void ResultCoins::TQ_GamePlayManager_OnGameFinished(bool, int, int) {
  const int balance = TQ_API::GetCurrency();
  const std::string next = NextCaption(balance, NextPurchase());
  SetTexts(balanceTexts, "You have " + std::to_string(balance) + " coins");
  SetTexts(nextTexts, next);
}

}  // namespace rr
