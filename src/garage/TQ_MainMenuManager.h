#pragma once
// The garage, the game's main menu. It places a copy of every selectable vehicle on one spawn
// point and shows one at a time; the player browses them, buys the shown one with coins, buys,
// repairs and detaches its weapons, opens the garage's menus and starts a wave, whose scene loads
// behind the loading menu's bar. Every browse, purchase and weapon action ends in the vehicle
// refresh (SpawnPlayer) or the button refresh (CheckButtons).
//
// Preference keys owned here: "<vehicle template node name>Owned" (1 = owned; written for a
// purchase and for free vehicles when they are shown, never deleted but by DeleteAll).
#include <memory>
#include <string>
#include <vector>

#include "garage/WaveButton.h"
#include "garage/WeaponButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class AsyncSceneLoad;
class Button;
class Slider;
class TextLabel;
class TQ_PlayerManager;
class TQ_Weapons;

/// The garage's manager.
class TQ_MainMenuManager : public Component {
  RR_TYPE(TQ_MainMenuManager)
 public:
  std::vector<Handle<Node>> instantiatedPlayerVehicles;  ///< showroom copies, entry i of record i
  int selectedPlayerVehicleIndex = 0;   ///< the shown vehicle record

  Handle<Slider> hpSlider;              ///< the shown vehicle's health / hpScale (range 0..1)
  Handle<Slider> armorSlider;           ///< its armour / armorScale
  Handle<Slider> attackSlider;          ///< its ramming damage / attackScale
  // What a full stat bar stands for: 100 unless content says otherwise, so vehicles whose armour or
  // ramming runs past 100 still show which is tougher instead of all filling their bars.
  float hpScale = 100.0f;
  float armorScale = 100.0f;
  float attackScale = 100.0f;
  Handle<Node> vehicleSelectMenu;       ///< not touched by the logic
  Handle<Node> sceneSelectMenu;         ///< the wave list
  Handle<Node> creditsMenu;             ///< credits
  Handle<Node> optionsMenu;             ///< options
  Handle<Node> loadingMenu;             ///< shown while a wave's scene loads
  Handle<TextLabel> currencyText;       ///< the coin balance
  Handle<Button> buyVehicleButton;      ///< buys the shown vehicle; its label reads the price
  Handle<Button> selectWaveButton;      ///< opens the wave list; interactable for an owned vehicle
  Handle<Button> nextWaveButton;        ///< plays the next open wave; its label names it
  std::vector<WeaponButton> weaponButtons;  ///< the weapon rows
  WaveButton waveButton;                ///< the wave-button template and its lines
  Handle<Slider> loadingBar;            ///< the load's progress, 0..1
  Handle<Node> spawnPoint;              ///< pose of every showroom copy
  Handle<TextLabel> vehicleNameText;    ///< optional: the shown vehicle's name

  /// Raised at the end of a garage's first frame, once the showroom stands (the autopilot waits for it).
  static inline Event<TQ_MainMenuManager*> OnGarageReady;

  /// The garage's manager in the open scenes, or null.
  static TQ_MainMenuManager* Instance();
  /// The ownership key of a vehicle template node name.
  static std::string OwnershipKey(const std::string& vehicleTemplateName);
  /// A node name shown to players: "ArmoredVan" reads "ARMORED VAN".
  static std::string DisplayName(const std::string& nodeName);

  /// The vehicle refresh: ownership, buttons, shown copy, weapon rows, stat sliders, wave list.
  void SpawnPlayer();
  /// Buys the shown vehicle (or says how many coins are missing).
  void BuyVehicle();
  /// Shows the previous vehicle, wrapping to the last.
  void SelectPrevious();
  /// Shows the next vehicle, wrapping to the first.
  void SelectNext();
  /// Stores the shown vehicle as the one to drive.
  void SelectVehicle();
  /// Toggles one of the four menus (hides the others); null closes all four.
  void OpenMenu(Node* activeMenu);
  /// The stat sliders' routine: eases them toward the shown vehicle's stats for 5 seconds.
  Routine CheckSliders();
  /// Deletes every stored key and loads the garage again.
  void DeleteAll();
  /// Adds coins (developer panel).
  void AddCoins(int amount);
  /// Clears every wave in order and loads the garage again (developer panel).
  void UnlockAllLevels();
  /// Quits the application.
  void Quit();
  /// Shows the weapon rows of the shown vehicle and binds their buttons; sets the next-wave label.
  void AssignButtons();
  /// Refreshes the weapon rows and the weapon models; builds the wave list once.
  void CheckButtons();
  /// Loads the next open wave.
  void OpenNextWave();
  /// Loads the given wave (0-based).
  void SelectWave(int wave);
  /// Loads today's daily wave in the daily mode (the campaign's progress stays as it is).
  void PlayDailyWave();
  /// Buys the named weapon for the shown vehicle.
  void BuyWeapon(std::string weaponName);
  /// Repairs the named weapon of the shown vehicle if the player can afford it.
  void RepairWeapon(std::string weaponName);
  /// Removes the named weapon from the shown vehicle.
  void DetachWeapon(std::string weaponName);

  /// The shown vehicle's state component, or null.
  TQ_PlayerManager* PlayerVehicle() const;
  /// The running wave load, or null.
  const std::shared_ptr<AsyncSceneLoad>& Loading() const { return async; }

  void Created() override;
  void FirstFrame() override;
  void EveryFrame() override;

 private:
  void CreateVehicles();
  void LoadWave(int wave);
  bool LoadLevelScene(const std::string& sceneName, const std::string& what);
  void AssignWeaponRows();
  void CheckWeaponRows();
  void BuildWaveList();
  TQ_Weapons* ShownWeapons() const;
  Node* ShownCopy() const;

  Handle<TQ_PlayerManager> playerVehicle;
  std::shared_ptr<AsyncSceneLoad> async;
  bool waveListBuilt = false;
  bool reportedFewRows = false;
};

}  // namespace rr
