/*
 * Runs the garage: it shows one vehicle at a time, sells vehicles and starts waves. Created
 * restores the stored selection, then FirstFrame builds a hidden copy of each vehicle and calls
 * SpawnPlayer. SpawnPlayer is the central refresh: SelectPrevious, SelectNext and BuyVehicle
 * change the index or the ownership and then call it to update the copy, buttons, sliders and
 * lists. selectedPlayerVehicleIndex indexes both TQ_PlayerVehicles and instantiatedPlayerVehicles,
 * so the two lists must stay in the same order. Wave loads go through LoadLevelScene, whose async
 * handle EveryFrame reads for the loading bar.
 */
#include "garage/TQ_MainMenuManager.h"

#include <algorithm>
#include <tuple>
#include <cctype>

#include "core/DailyWave.h"
#include "core/TQ_API.h"
#include "core/TQ_PlayerVehicles.h"
#include "core/TQ_Settings.h"
#include "core/TQ_Waves.h"
#include "garage/FindShown.h"
#include "garage/TQ_UIInfo.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiFieldTraits.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr {

void TQ_MainMenuManager::Describe(TypeBuilder<TQ_MainMenuManager>& t) {
  t.Field("instantiatedPlayerVehicles", &TQ_MainMenuManager::instantiatedPlayerVehicles)
      .Field("selectedPlayerVehicleIndex", &TQ_MainMenuManager::selectedPlayerVehicleIndex)
      .Field("hpSlider", &TQ_MainMenuManager::hpSlider)
      .Field("armorSlider", &TQ_MainMenuManager::armorSlider)
      .Field("attackSlider", &TQ_MainMenuManager::attackSlider)
      .Field("hpScale", &TQ_MainMenuManager::hpScale)
      .Field("armorScale", &TQ_MainMenuManager::armorScale)
      .Field("attackScale", &TQ_MainMenuManager::attackScale)
      .Field("vehicleSelectMenu", &TQ_MainMenuManager::vehicleSelectMenu)
      .Field("sceneSelectMenu", &TQ_MainMenuManager::sceneSelectMenu)
      .Field("creditsMenu", &TQ_MainMenuManager::creditsMenu)
      .Field("optionsMenu", &TQ_MainMenuManager::optionsMenu)
      .Field("loadingMenu", &TQ_MainMenuManager::loadingMenu)
      .Field("currencyText", &TQ_MainMenuManager::currencyText)
      .Field("buyVehicleButton", &TQ_MainMenuManager::buyVehicleButton)
      .Field("selectWaveButton", &TQ_MainMenuManager::selectWaveButton)
      .Field("nextWaveButton", &TQ_MainMenuManager::nextWaveButton)
      .Field("weaponButtons", &TQ_MainMenuManager::weaponButtons)
      .Field("waveButton", &TQ_MainMenuManager::waveButton)
      .Field("loadingBar", &TQ_MainMenuManager::loadingBar)
      .Field("spawnPoint", &TQ_MainMenuManager::spawnPoint)
      .Field("vehicleNameText", &TQ_MainMenuManager::vehicleNameText)
      .Operation("SpawnPlayer", &TQ_MainMenuManager::SpawnPlayer)
      .Operation("BuyVehicle", &TQ_MainMenuManager::BuyVehicle)
      .Operation("SelectPrevious", &TQ_MainMenuManager::SelectPrevious)
      .Operation("SelectNext", &TQ_MainMenuManager::SelectNext)
      .Operation("SelectVehicle", &TQ_MainMenuManager::SelectVehicle)
      .Operation("OpenMenu", &TQ_MainMenuManager::OpenMenu)
      .Operation("DeleteAll", &TQ_MainMenuManager::DeleteAll)
      .Operation("AddCoins", &TQ_MainMenuManager::AddCoins)
      .Operation("UnlockAllLevels", &TQ_MainMenuManager::UnlockAllLevels)
      .Operation("Quit", &TQ_MainMenuManager::Quit)
      .Operation("AssignButtons", &TQ_MainMenuManager::AssignButtons)
      .Operation("CheckButtons", &TQ_MainMenuManager::CheckButtons)
      .Operation("OpenNextWave", &TQ_MainMenuManager::OpenNextWave)
      .Operation("SelectWave", &TQ_MainMenuManager::SelectWave)
      .Operation("PlayDailyWave", &TQ_MainMenuManager::PlayDailyWave)
      .Operation("BuyWeapon", &TQ_MainMenuManager::BuyWeapon)
      .Operation("RepairWeapon", &TQ_MainMenuManager::RepairWeapon)
      .Operation("DetachWeapon", &TQ_MainMenuManager::DetachWeapon);
}
RR_REGISTER(TQ_MainMenuManager)

namespace {

void Show(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

// Switches the whole node that carries the widget, not just the widget; an empty handle is
// ignored.
template <class W>
void Show(const Handle<W>& widget, bool shown) {
  if (W* w = widget.Get()) w->GetNode().SetActive(shown);
}

}  // namespace

TQ_MainMenuManager* TQ_MainMenuManager::Instance() { return SingleInstance<TQ_MainMenuManager>::Get(); }

// The preference key comes from the template node's name, so a template named "Truck" uses
// "TruckOwned". Renaming a template loses the ownership players have stored.
std::string TQ_MainMenuManager::OwnershipKey(const std::string& vehicleTemplateName) {
  return vehicleTemplateName + "Owned";
}

// Upper-cases the name, puts a space where a capital follows a lower-case letter and turns
// underscores into spaces: "FreeDrive_Farm" reads "FREE DRIVE FARM". The capital after the
// underscore adds no second space.
std::string TQ_MainMenuManager::DisplayName(const std::string& nodeName) {
  std::string out;
  for (size_t i = 0; i < nodeName.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(nodeName[i]);
    const bool wordStart = i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(nodeName[i - 1]));
    if (wordStart) out += ' ';
    out += c == '_' ? ' ' : static_cast<char>(std::toupper(c));
  }
  return out;
}

TQ_PlayerManager* TQ_MainMenuManager::PlayerVehicle() const { return playerVehicle.Get(); }

// Resets what the last level may have left behind, such as a stopped time scale or paused audio.
// The stored index is taken as it is; SpawnPlayer and ShownCopy check its range before they use
// it.
void TQ_MainMenuManager::Created() {
  Time::SetScale(TQ_Settings::OrDefaults().timeScale);
  AudioListener::SetPaused(false);
  AudioListener::SetVolume(Prefs::GetFloat("MasterVolume", 1.0f));
  selectedPlayerVehicleIndex = Prefs::GetInt(TQ_API::kSelectedVehicleKey, 0);
  DailyWave::End();  // back from a daily wave: the campaign's rules hold again
}

void TQ_MainMenuManager::FirstFrame() {
  // The copies must exist before SpawnPlayer picks one of them. OnGarageReady comes last, and it
  // is raised even when no vehicle could be shown.
  CreateVehicles();
  SpawnPlayer();
  OnGarageReady.Raise(this);
}

void TQ_MainMenuManager::CreateVehicles() {
  TQ_PlayerVehicles* vehicles = TQ_PlayerVehicles::Instance();
  if (!vehicles) {
    Log::Error("The garage has no vehicles: content/assets/TQ_PlayerVehicles.json is missing or broken.");
    return;
  }
  Pose pose;
  // Without a spawn point the copies are placed at the default pose.
  if (Node* at = spawnPoint.Get()) pose = Pose{at->Position(), at->Rotation()};
  VehicleManager& package = VehicleManager::Instance();
  for (const auto& record : vehicles->playerVehicles) {
    const VehicleController* templateController = record.vehicle ? record.vehicle->GetNode().Get<VehicleController>() : nullptr;
    VehicleController* copy =
        templateController ? package.Spawn(*templateController, pose.position, pose.rotation, true, false, false) : nullptr;
    if (!copy) {
      Log::Error("The garage cannot show vehicle " + std::to_string(instantiatedPlayerVehicles.size()) +
                 " of TQ_PlayerVehicles: its template needs a TQ_PlayerManager and a VehicleController on its root.");
      // The empty entry keeps the indices aligned with playerVehicles: if record 1 fails, record 2
      // still lands at index 2.
      instantiatedPlayerVehicles.emplace_back();
      continue;
    }
    package.ApplyCustomisation(*copy);
    // Copies wait hidden at the same spot until SpawnPlayer shows the selected one.
    copy->GetNode().SetActive(false);
    copy->SetLowBeam(true);
    instantiatedPlayerVehicles.emplace_back(&copy->GetNode());
  }
}

// Gives null for an index outside the list and also for the empty entry of a vehicle that could
// not be spawned.
Node* TQ_MainMenuManager::ShownCopy() const {
  if (selectedPlayerVehicleIndex < 0 || selectedPlayerVehicleIndex >= static_cast<int>(instantiatedPlayerVehicles.size()))
    return nullptr;
  return instantiatedPlayerVehicles[selectedPlayerVehicleIndex].Get();
}

// Creates no vehicle, despite its name: it shows the existing copy at the selected index and
// brings the menu in line with it. A bad index or a record without a template is logged, and
// everything on screen stays as it was.
void TQ_MainMenuManager::SpawnPlayer() {
  TQ_PlayerVehicles* vehicles = TQ_PlayerVehicles::Instance();
  if (!vehicles || selectedPlayerVehicleIndex < 0 ||
      selectedPlayerVehicleIndex >= static_cast<int>(vehicles->playerVehicles.size()) ||
      !vehicles->playerVehicles[selectedPlayerVehicleIndex].vehicle) {
    Log::Error("The garage cannot show vehicle " + std::to_string(selectedPlayerVehicleIndex) +
               ": TQ_PlayerVehicles has no vehicle template there (\"SelectedPlayerVehicleIndex\" must index its list).");
    return;
  }
  const auto& record = vehicles->playerVehicles[selectedPlayerVehicleIndex];
  const std::string templateName = record.vehicle->GetNode().Name();
  const std::string key = OwnershipKey(templateName);
  // A free or unlocked vehicle is written to the store as owned, so it remains owned there even if
  // its record later gets a price.
  if (record.price < 1 || record.unlocked) Prefs::SetInt(key, 1);
  const bool owned = Prefs::GetInt(key, 0) == 1;

  Button* buy = buyVehicleButton.Get();
  if (owned) {
    // The text is cleared before the button is hidden, because FindShown finds nothing on a node
    // whose own active flag is off.
    if (buy)
      if (TextLabel* label = FindShown<TextLabel>(buy->GetNode())) label->SetText("");
    Show(buyVehicleButton, false);
    if (Button* b = selectWaveButton.Get()) b->SetInteractable(true);
    Show(nextWaveButton, true);
  } else {
    if (Button* b = selectWaveButton.Get()) b->SetInteractable(false);
    // The button must be shown before its label is looked up below, since FindShown skips hidden
    // nodes.
    Show(buyVehicleButton, true);
    Show(nextWaveButton, false);
    if (buy)
      if (TextLabel* label = FindShown<TextLabel>(buy->GetNode()))
        label->SetText("BUY FOR\n" + std::to_string(record.price));
  }
  if (TextLabel* name = vehicleNameText.Get()) name->SetText(DisplayName(templateName));

  // Hiding every copy first leaves at most one visible, whichever was shown before.
  for (const Handle<Node>& copy : instantiatedPlayerVehicles) Show(copy.Get(), false);
  Node* shown = ShownCopy();
  Show(shown, true);
  // Becomes null when there is no copy to show; CheckSliders then leaves the bars alone.
  playerVehicle = shown ? shown->Get<TQ_PlayerManager>() : nullptr;
  if (VehicleController* controller = shown ? shown->Get<VehicleController>() : nullptr)
    VehicleManager::Instance().SetActivePlayerVehicle(*controller);

  // Has to follow the ownership branch: the next-wave label can be found only once its button is
  // shown.
  AssignButtons();
  StartRoutine(CheckSliders());
  CheckButtons();
}

// Eases the three bars towards the shown vehicle's stats for about five seconds. playerVehicle is
// read anew on each frame, so a change of vehicle during that time changes the targets too.
Routine TQ_MainMenuManager::CheckSliders() {
  float elapsed = 0.0f;
  for (;;) {
    const float dt = Time::Delta();
    elapsed += dt;
    if (TQ_PlayerManager* vehicle = playerVehicle.Get()) {
      // The share of the remaining gap closed in this frame: at a delta of 0.02 it is 0.06, so a
      // bar at 0.5 with target 1 moves to 0.53. The clamp stops a long frame from overshooting the
      // target.
      const float t = std::clamp(3.0f * dt, 0.0f, 1.0f);
      const std::tuple<Slider*, float, float> bars[] = {{hpSlider.Get(), vehicle->hp, hpScale},
                                                        {armorSlider.Get(), vehicle->armor, armorScale},
                                                        {attackSlider.Get(), vehicle->damage, attackScale}};
      for (auto [slider, stat, scale] : bars) {
        if (!slider) continue;
        // The scale is the stat value that fills the bar: 150 on a scale of 200 gives 0.75, and
        // higher stats stop at 1. A scale of zero or less gives an empty bar instead of a division
        // by zero.
        const float target = std::clamp(scale > 0.0f ? stat / scale : 0.0f, 0.0f, 1.0f);
        slider->SetValue(slider->Value() + (target - slider->Value()) * t);
      }
    }
    co_await NextFrame{};
    if (elapsed >= 5.0f) co_return;
  }
}

void TQ_MainMenuManager::BuyVehicle() {
  TQ_PlayerVehicles* vehicles = TQ_PlayerVehicles::Instance();
  if (!vehicles || selectedPlayerVehicleIndex < 0 ||
      selectedPlayerVehicleIndex >= static_cast<int>(vehicles->playerVehicles.size()))
    return;
  const auto& record = vehicles->playerVehicles[selectedPlayerVehicleIndex];
  // With 350 coins and a price of 500 the popup asks for 150 more, and nothing is changed. Having
  // exactly the price is enough.
  if (TQ_API::GetCurrency() < record.price) {
    TQ_UIInfo::ShowOnScenePopup("Not Enough Coins", "You have to earn " + std::to_string(record.price - TQ_API::GetCurrency()) +
                                      " more coins to buy this vehicle!");
    return;
  }
  TQ_API::ConsumeCurrency(record.price);
  TQ_UIInfo::ShowOnScenePopup("New Vehicle Purchased", "You have purchased this vehicle!");
  if (record.vehicle) Prefs::SetInt(OwnershipKey(record.vehicle->GetNode().Name()), 1);
  // Reads the ownership key just written, which hides the buy button and enables wave selection.
  SpawnPlayer();
}

void TQ_MainMenuManager::SelectPrevious() {
  const int last = static_cast<int>(instantiatedPlayerVehicles.size()) - 1;
  // Steps back and wraps from the first vehicle to the last: with three vehicles, 0 goes to 2. For
  // an empty list last is -1, and std::max keeps the index at 0.
  selectedPlayerVehicleIndex = selectedPlayerVehicleIndex <= 0 ? std::max(last, 0) : selectedPlayerVehicleIndex - 1;
  SpawnPlayer();
}

void TQ_MainMenuManager::SelectNext() {
  const int last = static_cast<int>(instantiatedPlayerVehicles.size()) - 1;
  // Wraps from the last vehicle to the first; with three vehicles, 2 goes to 0. An empty list also
  // gives 0.
  selectedPlayerVehicleIndex = selectedPlayerVehicleIndex < last ? selectedPlayerVehicleIndex + 1 : 0;
  SpawnPlayer();
}

// Browsing changes only the member; this call stores the choice that Created reads when the garage
// opens again.
void TQ_MainMenuManager::SelectVehicle() { Prefs::SetInt(TQ_API::kSelectedVehicleKey, selectedPlayerVehicleIndex); }

// Works as a toggle: a menu that is already visible is closed and the others are left alone.
// Otherwise the four menus listed below close before the requested one opens, and null just closes
// them. vehicleSelectMenu is not in that list, so it stays as it is.
void TQ_MainMenuManager::OpenMenu(Node* activeMenu) {
  if (activeMenu && activeMenu->ActiveInHierarchy()) {
    activeMenu->SetActive(false);
    return;
  }
  for (const Handle<Node>* menu : {&sceneSelectMenu, &creditsMenu, &optionsMenu, &loadingMenu}) Show(menu->Get(), false);
  Show(activeMenu, true);
  // A purchase message speaks of the showroom; the panel the player opens over it must be whole.
  if (activeMenu)
    if (TQ_UIInfo* info = TQ_UIInfo::Instance()) info->Hide();
}

void TQ_MainMenuManager::EveryFrame() {
  // Written on every frame, so code that changes the currency does not have to update the label.
  if (TextLabel* coins = currencyText.Get()) coins->SetText(std::to_string(TQ_API::GetCurrency()));
  if (async && !async->IsDone())
    if (Slider* bar = loadingBar.Get()) bar->SetValue(async->Progress());
}

void TQ_MainMenuManager::LoadWave(int wave) {
  TQ_Waves* waves = TQ_Waves::Instance();
  if (!waves || wave < 0 || wave >= static_cast<int>(waves->wave.size())) {
    Log::Error("The garage cannot load wave " + std::to_string(wave) +
               ": content/assets/TQ_Waves.json has no wave there.");
    return;
  }
  // Waves count from 0 in the list and from 1 in the message, so index 0 is reported as "wave 1".
  // The wave is not set when LoadLevelScene refuses because another load is still running.
  if (LoadLevelScene(waves->wave[wave].sceneName, "wave " + std::to_string(wave + 1))) TQ_API::SetWave(wave);
}

bool TQ_MainMenuManager::LoadLevelScene(const std::string& sceneName, const std::string& what) {
  // One load at a time: a second press while the bar runs (a key held down) changes nothing.
  if (async && !async->IsDone()) return false;
  OpenMenu(loadingMenu.Get());
  async = Scenes::LoadAsync(sceneName);
  // An empty async does not count as a running load, so another press can try again after this
  // error.
  if (!async) Log::Error("The garage cannot load the scene \"" + sceneName + "\" of " + what + ": add it to content/build.json.");
  return true;
}

void TQ_MainMenuManager::DeleteAll() {
  Prefs::DeleteAll();
  // Reloading the scene makes Created read the emptied store, which gives vehicle 0 and full
  // volume.
  Scenes::Load(Scenes::ActiveBuildIndex());
}

void TQ_MainMenuManager::AddCoins(int amount) { TQ_API::AddCurrency(amount); }

void TQ_MainMenuManager::UnlockAllLevels() {
  const int count = TQ_API::WaveCount();
  // Marks every index from 0 to count - 1 as cleared; the reload that follows rebuilds the garage
  // from the new progress.
  for (int w = 0; w < count; ++w) TQ_API::ClearedWave(w);
  Scenes::Load(Scenes::ActiveBuildIndex());
}

void TQ_MainMenuManager::Quit() { Scenes::Quit(); }

void TQ_MainMenuManager::AssignButtons() {
  AssignWeaponRows();
  // The next-wave label; a hidden button (vehicle not owned) has none to find and keeps its text.
  if (Button* next = nextWaveButton.Get())
    if (TextLabel* label = FindShown<TextLabel>(next->GetNode()))
      label->SetText("Play\nWave " + std::to_string(TQ_API::GetNextWave() + 1));
}

// SpawnPlayer calls this last, when playerVehicle already points at the newly shown vehicle.
void TQ_MainMenuManager::CheckButtons() {
  CheckWeaponRows();
  BuildWaveList();
}

}  // namespace rr
