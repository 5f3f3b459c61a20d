/*
 * Writes a complete small garage to disk as JSON and drives it frame by frame, so that tests can
 * call the menu manager and read the results from its widgets. The string builders produce the
 * scene and the vehicle templates, SetUp stores them, and Load opens the scene and fetches the
 * manager. The manager finds its widgets by path, so the paths in its component and the node names
 * further down the same scene text have to agree. Tests change content or stored preferences
 * first, then call Load, then press, run frames and look widgets up by path.
 */
#pragma once
// A small garage: a TQ_MainMenuManager on bare widgets, a popup, two vehicles (a free car and a
// van for 750 coins with two weapons) and a level scene the waves load. Frames run headless.
#include <string>

#include "../core/GameContentFixture.h"
#include "garage/FindShown.h"
#include "garage/TQ_MainMenuManager.h"
#include "garage/TQ_UIInfo.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "vehicle/TQ_PlayerManager.h"
#include "vehicle/TQ_Weapons.h"

namespace rr::test {

// Gives the manager the paths of weapon row i. Each must name a node that WeaponRowNode(i) creates
// under "Ui": for i = 1 the buy price is "Ui/Row1/Buy/Price", so a part renamed here has to be
// renamed there too.
inline std::string WeaponRowJson(int i) {
  const std::string r = "Ui/Row" + std::to_string(i);
  return R"({"content":")" + r + R"(","buyButton":")" + r + R"(/Buy","repairButton":")" + r +
         R"(/Repair","detachButton":")" + r + R"(/Detach","price":")" + r + R"(/Buy/Price","repairPrice":")" + r +
         R"(/Repair/Price","name":")" + r + R"(/Name","hp":")" + r + R"(/Hp"})";
}

// Builds the nodes behind WeaponRowJson(i). Buy carries a click action of its own, aimed at the
// scene's "Log" node, so a press can be traced in the log apart from whatever the garage attaches
// to the button at run time.
inline std::string WeaponRowNode(int i) {
  return R"({"name":"Row)" + std::to_string(i) + R"(","children":[
      {"name":"Name","components":[{"type":"TextLabel"}]},
      {"name":"Hp","components":[{"type":"Slider","targetColor":[0.2,0.6,0.4,1]}]},
      {"name":"Buy","components":[{"type":"Button","onClick":[{"target":"Log","operation":"Info","argument":"authored buy"}]}],
       "children":[{"name":"Price","components":[{"type":"TextLabel"}]}]},
      {"name":"Repair","components":[{"type":"Button"}],"children":[{"name":"Price","components":[{"type":"TextLabel"}]}]},
      {"name":"Detach","components":[{"type":"Button"}]}]})";
}

// The starting states matter to the tests. WaveMenu, Credits, Options and Loading begin inactive,
// so a menu seen active was opened by the garage. Star2 is the one inactive star, which lets a
// test tell a star left as authored from one that was switched. The three weapon rows are joined
// in twice, as paths in the manager and as nodes under "Ui".
inline std::string GarageSceneJson() {
  return std::string(R"({"format":1,"nodes":[
  {"name":"Spawn","position":[0,0.5,0]},
  {"name":"Log","components":[{"type":"LogWriter"}]},
  {"name":"Manager","components":[{"type":"TQ_MainMenuManager",
     "hpSlider":"Ui/Hp","armorSlider":"Ui/Armor","attackSlider":"Ui/Attack","vehicleSelectMenu":"Ui/VehicleMenu",
     "sceneSelectMenu":"Ui/WaveMenu","creditsMenu":"Ui/Credits","optionsMenu":"Ui/Options","loadingMenu":"Ui/Loading",
     "currencyText":"Ui/Coins","buyVehicleButton":"Ui/Buy","selectWaveButton":"Ui/SelectWave","nextWaveButton":"Ui/Next",
     "loadingBar":"Ui/Loading/Bar","spawnPoint":"Spawn","vehicleNameText":"Ui/Name",
     "weaponButtons":[)") + WeaponRowJson(0) + "," + WeaponRowJson(1) + "," + WeaponRowJson(2) + R"(],
     "waveButton":{"content":"Ui/WaveMenu/Template","selectButton":"Ui/WaveMenu/Template/Select",
        "locked":"Ui/WaveMenu/Template/Locked","star1":"Ui/WaveMenu/Template/Star1","star2":"Ui/WaveMenu/Template/Star2",
        "star3":"Ui/WaveMenu/Template/Star3","name":"Ui/WaveMenu/Template/Name",
        "lines":["Ui/WaveMenu/L0","Ui/WaveMenu/L1","Ui/WaveMenu/L2"]}}]},
  {"name":"Popup","components":[{"type":"TQ_UIInfo","root":"Popup/Box","title":"Popup/Box/Title","description":"Popup/Box/Text"}],
   "children":[{"name":"Box","components":[{"type":"CanvasGroup"}],"children":[
     {"name":"Title","components":[{"type":"TextLabel"}]},{"name":"Text","components":[{"type":"TextLabel"}]}]}]},
  {"name":"Ui","children":[
    {"name":"Hp","components":[{"type":"Slider"}]},
    {"name":"Armor","components":[{"type":"Slider"}]},
    {"name":"Attack","components":[{"type":"Slider"}]},
    {"name":"Coins","components":[{"type":"TextLabel","text":"?"}]},
    {"name":"Name","components":[{"type":"TextLabel"}]},
    {"name":"Buy","components":[{"type":"Button"}],"children":[{"name":"Caption","components":[{"type":"TextLabel","text":"BUY"}]}]},
    {"name":"SelectWave","components":[{"type":"Button"}]},
    {"name":"Next","components":[{"type":"Button"}],"children":[{"name":"Caption","components":[{"type":"TextLabel","text":"NEXT"}]}]},
    {"name":"VehicleMenu"},
    {"name":"WaveMenu","active":false,"children":[
      {"name":"Template","children":[
        {"name":"Select","components":[{"type":"Button"}]},
        {"name":"Name","components":[{"type":"TextLabel"}]},
        {"name":"Star1"},{"name":"Star2","active":false},{"name":"Star3"},
        {"name":"Locked"}]},
      {"name":"L0"},{"name":"L1"},{"name":"L2"}]},
    {"name":"Credits","active":false},
    {"name":"Options","active":false},
    {"name":"Loading","active":false,"children":[{"name":"Bar","components":[{"type":"Slider"}]}]},
    )" + WeaponRowNode(0) + "," + WeaponRowNode(1) + "," + WeaponRowNode(2) + R"(]}]})";
}

/// A vehicle template that floats where it is spawned, with stats and an optional weapon set.
inline std::string VehicleJson(const std::string& name, float hp, float armor, float damage, const std::string& weapons) {
  // std::to_string writes a float with six decimals, so 150 becomes 150.000000, which is still a
  // valid JSON number. An empty weapons string leaves the TQ_Weapons component out altogether
  // rather than adding an empty one.
  return R"({"format":1,"node":{"name":")" + name + R"(","components":[
      {"type":"RigidBody","useGravity":false,"mass":1000},
      {"type":"VehicleController","lowBeamHeadlights":["Lamp"]},
      {"type":"TQ_PlayerManager","hp":)" + std::to_string(hp) + R"(,"armor":)" + std::to_string(armor) +
         R"(,"damage":)" + std::to_string(damage) + "}" +
         (weapons.empty() ? std::string() : R"(,{"type":"TQ_Weapons","weapons":[)" + weapons + "]}") + R"(],
    "children":[{"name":"Body","components":[{"type":"BoxCollider","size":[1.8,0.8,4]}]},
      {"name":"Lamp","active":false},
      {"name":"Wheel","position":[0,0,1],"components":[{"type":"WheelCollider"}]}]}})";
}

// SetUp only writes files. Nothing is read until Load, which leaves a test room to replace the
// vehicle list or seed Prefs beforehand.
class GarageFixture : public GameContentFixture {
 protected:
  void SetUp() override {
    GameContentFixture::SetUp();
    content.Write("templates/Car.json", VehicleJson("Car", 100, 50, 50, ""));
    // The van's numbers sit at the edges of the stat bars: 150 hp overfills a bar that is full at
    // 100, and -5 armour falls below an empty one.
    content.Write("templates/Van.json",
                  VehicleJson("Van", 150, -5, 40,
                              R"({"weaponName":"Spikes","weaponPrice":1000},{"weaponName":"Saw","weaponPrice":500})"));
    // The order of the records is the vehicle index: the car is 0 and the van is 1.
    WriteVehicles(R"({"vehicle":"template:Car","price":0},{"vehicle":"template:Van","price":750})");
    content.Write("build.json", R"({"format":1,"scenes":["Level","Garage"]})");
    content.Write("scenes/Level.json", R"({"format":1,"nodes":[{"name":"LevelRoot"}]})");
    content.Write("scenes/Garage.json", GarageSceneJson());
  }
  // Replaces the whole list. The records come as comma-separated objects without the surrounding
  // brackets, and a garage that is already loaded shows them only after another Load.
  void WriteVehicles(const std::string& records) {
    content.Write("assets/TQ_PlayerVehicles.json",
                  R"({"format":1,"type":"TQ_PlayerVehicles","playerVehicles":[)" + records + "]}");
  }
  /// Loads the garage and runs its first frame.
  void Load() {
    // A failed ASSERT returns from Load alone, not from the test that called it.
    ASSERT_TRUE(Scenes::System().LoadNow("Garage"));
    Frame();
    // Fetched again on every Load, because a new scene brings its own manager and the earlier
    // pointer belongs to the scene that was replaced.
    garage = TQ_MainMenuManager::Instance();
    ASSERT_NE(garage, nullptr);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
  }
  // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands a hair under a
  // whole number does not lose one: 1.8 s gives 108 frames and 0.4 s gives 24.
  void Seconds(float s) { Frame(static_cast<int>(s * 60.0f + 0.5f)); }
  // Searches the active scene on every call, so it stays usable after a reload, whereas a Node
  // reference kept from before does not.
  Node& N(const std::string& path) {
    Node* n = engine.ActiveScene()->Find(path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
  }
  std::string Text(const std::string& path) { return N(path).Get<TextLabel>()->text; }
  Slider& S(const std::string& path) { return *N(path).Get<Slider>(); }
  Button& B(const std::string& path) { return *N(path).Get<Button>(); }
  // Reads the node's own flag and ignores its parents: a node inside a closed menu still counts as
  // shown if it is active itself.
  bool Shown(const std::string& path) { return N(path).ActiveSelf(); }
  bool PopupShown() { return N("Popup/Box").ActiveSelf(); }
  std::string PopupTitle() { return Text("Popup/Box/Title"); }
  std::string PopupText() { return Text("Popup/Box/Text"); }
  // Valid only while the shown vehicle has weapons. In the default list that is the van, since the
  // car is written without the component.
  TQ_Weapons& ShownWeapons() { return *garage->instantiatedPlayerVehicles[garage->selectedPlayerVehicleIndex].Get()->Get<TQ_Weapons>(); }

  // Null until Load. A test that makes the garage reload itself has to fetch the instance again
  // before using this.
  TQ_MainMenuManager* garage = nullptr;
};

}  // namespace rr::test
