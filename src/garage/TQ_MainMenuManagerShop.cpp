// The garage's weapon shop: the weapon rows of the shown vehicle and the buy, repair and detach
// actions. Ownership and wear belong to the vehicle's weapon set (TQ_Weapons); the rows only show
// them.
#include <algorithm>

#include "core/TQ_API.h"
#include "garage/TQ_MainMenuManager.h"
#include "garage/TQ_UIInfo.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "vehicle/TQ_Weapons.h"

namespace rr {

namespace {

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

void ShowRowPart(Button* b, bool shown) {
  if (b) b->GetNode().SetActive(shown);
}

void SetText(const Handle<TextLabel>& label, const std::string& text) {
  if (TextLabel* l = label.Get()) l->SetText(text);
}

}  // namespace

// Looks the set up again on each call, so the shop follows a vehicle change without cached state.
// It is null when no copy is shown or the copy has no TQ_Weapons, and the callers here test for
// that.
TQ_Weapons* TQ_MainMenuManager::ShownWeapons() const {
  Node* copy = ShownCopy();
  return copy ? copy->Get<TQ_Weapons>() : nullptr;
}

void TQ_MainMenuManager::AssignWeaponRows() {
  // Hiding all rows first clears what the previous vehicle left: going from five weapons to two
  // leaves rows 2 to 4 hidden, and a vehicle without a weapon set shows no rows.
  for (WeaponButton& row : weaponButtons)
    if (Node* content = row.content.Get()) content->SetActive(false);
  TQ_Weapons* set = ShownWeapons();
  if (!set) return;
  // Rows and weapons pair by index up to the shorter list: with 6 weapons and 4 rows, only the
  // first 4 can be bought, repaired or detached here. The shortage is logged once per manager, not
  // at each vehicle change.
  const size_t n = std::min(set->weapons.size(), weaponButtons.size());
  if (n < set->weapons.size() && !reportedFewRows) {
    reportedFewRows = true;
    Log::Error("The garage has " + std::to_string(weaponButtons.size()) + " weapon rows but '" + set->GetNode().Name() +
               "' carries " + std::to_string(set->weapons.size()) + " weapons: add rows to weaponButtons.");
  }
  for (size_t i = 0; i < n; ++i)
    if (Node* content = weaponButtons[i].content.Get()) content->SetActive(true);
  Handle<TQ_MainMenuManager> self(this);
  for (size_t i = 0; i < n; ++i) {
    WeaponButton& row = weaponButtons[i];
    Node* content = row.content.Get();
    if (!content || !content->ActiveInHierarchy()) continue;  // a hidden row keeps its listeners
    // A copy, because the listeners keep it beyond this pass; a reference into the set's weapons
    // could dangle.
    const std::string w = set->weapons[i].weaponName;
    if (Button* b = row.buyButton.Get()) {
      // Rows are rebound for each shown vehicle, so earlier listeners must go first; otherwise one
      // click would also run the action with the names of weapons shown before.
      b->onClick.RemoveAddedListeners();
      b->onClick.AddListener([self, w] { if (auto* m = self.Get()) m->BuyWeapon(w); });
    }
    if (Button* b = row.repairButton.Get()) {
      b->onClick.RemoveAddedListeners();
      b->onClick.AddListener([self, w] { if (auto* m = self.Get()) m->RepairWeapon(w); });
    }
    if (Button* b = row.detachButton.Get()) {
      b->onClick.RemoveAddedListeners();
      b->onClick.AddListener([self, w] { if (auto* m = self.Get()) m->DetachWeapon(w); });
    }
  }
}

void TQ_MainMenuManager::CheckWeaponRows() {
  TQ_Weapons* set = ShownWeapons();
  if (!set) return;
  const size_t n = std::min(set->weapons.size(), weaponButtons.size());
  for (size_t i = 0; i < n; ++i) {
    const TQ_WeaponData& weapon = set->weapons[i];
    WeaponButton& row = weaponButtons[i];
    // Ownership is the presence of the key; its stored value is not read. The buy and detach
    // buttons are therefore never both shown.
    const bool owned = Prefs::HasKey(set->OwnershipKey(weapon.weaponName));
    ShowRowPart(row.buyButton.Get(), !owned);
    SetText(row.name, weapon.weaponName);
    SetText(row.price, "Buy " + weapon.weaponName + " For $" + std::to_string(weapon.weaponPrice));
    if (Slider* hp = row.hp.Get()) {
      hp->SetMaxValue(weapon.weaponMaxHP);
      hp->SetValue(weapon.weaponMaxHP - weapon.weaponDamaged);
      const glm::vec4& c = row.orgColor;
      // A squared length near zero means no colour has been captured yet. The capture has to come
      // before targetColor is overwritten below, or the reddened tint would be kept as the
      // original.
      if (c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 1e-10f) row.orgColor = hp->targetColor;
      const float f = hp->MaxValue() != 0.0f ? std::clamp(hp->Value() / hp->MaxValue(), 0.0f, 1.0f) : 0.0f;
      // Blends from red when empty to the captured colour when full: 25 of 100 gives f = 0.25, a
      // quarter of the way from red. The repair test is strict, so at 30 of 90 the button stays
      // hidden and at 29 it appears.
      hp->targetColor = kRed + (row.orgColor - kRed) * f;
      ShowRowPart(row.repairButton.Get(), hp->Value() < hp->MaxValue() / 3.0f);
    }
    ShowRowPart(row.detachButton.Get(), owned);
    SetText(row.repairPrice, "Repair " + weapon.weaponName + " For $" + std::to_string(weapon.RepairCost()));
  }
  set->CheckWeapons();
}

void TQ_MainMenuManager::BuyWeapon(std::string weaponName) {
  TQ_Weapons* set = ShownWeapons();
  if (!set) return;
  const std::string key = set->OwnershipKey(weaponName);
  // An owned weapon stops here, so a repeated click takes no coins.
  if (Prefs::HasKey(key)) return;
  const int balance = TQ_API::GetCurrency();
  for (const TQ_WeaponData& weapon : set->weapons) {
    if (weapon.weaponName != weaponName) continue;
    // A balance equal to the price is enough. With a price of 500 and 320 coins nothing is taken
    // and the popup asks for 180 more.
    if (balance >= weapon.weaponPrice) {
      TQ_API::ConsumeCurrency(weapon.weaponPrice);
      Prefs::SetInt(key, 1);
    } else {
      TQ_UIInfo::ShowOnScenePopup("Purchase Failed", "You have to earn " + std::to_string(weapon.weaponPrice - TQ_API::GetCurrency()) +
                                        " more coins to buy this weapon!");
    }
  }
  CheckButtons();
}

void TQ_MainMenuManager::RepairWeapon(std::string weaponName) {
  if (TQ_Weapons* set = ShownWeapons())
    for (TQ_WeaponData& weapon : set->weapons)
      if (weapon.weaponName == weaponName) weapon.Repair();
  CheckButtons();
}

void TQ_MainMenuManager::DetachWeapon(std::string weaponName) {
  if (TQ_Weapons* set = ShownWeapons()) set->DetachWeapon(weaponName);
  CheckButtons();
}

}  // namespace rr
