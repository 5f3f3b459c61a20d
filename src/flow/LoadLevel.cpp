/*
 * Opens levels by way of the static levelName and the loading scene, and keeps the last one in the
 * preferences. ContinueGame and LoadScene both end in OpenThroughLoading, while MainMenu and
 * ApplicationExitSave call StoreLevelName before they leave.
 */
#include "flow/LoadLevel.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"

namespace rr {

void LoadLevel::Describe(TypeBuilder<LoadLevel>& t) {
  t.Operation("ContinueGame", &LoadLevel::ContinueGame)
      .Operation("LoadScene", &LoadLevel::LoadScene)
      .Operation("MainMenu", &LoadLevel::MainMenu)
      .Operation("ApplicationExitSave", &LoadLevel::ApplicationExitSave)
      .Operation("ApplicationExit", &LoadLevel::ApplicationExit);
}
RR_REGISTER(LoadLevel)

void LoadLevel::OpenThroughLoading(const std::string& level) {
  levelName = level;
  Scenes::Load(kLoadingScene);
}

void LoadLevel::ContinueGame() { OpenThroughLoading(Prefs::GetString(kLastLevelKey, "")); }

void LoadLevel::LoadScene(std::string level) { OpenThroughLoading(level); }

void LoadLevel::StoreLevelName() {
  if (levelName) Prefs::SetString(kLastLevelKey, *levelName);
  Prefs::Save();
}

void LoadLevel::MainMenu() {
  // GamePauseMenu::Pause sets the scale to 0, and leaving from a paused level does not pass
  // through ResumeGame.
  Time::SetScale(1.0f);
  StoreLevelName();
  Scenes::Load(kMenuScene);
}

void LoadLevel::ApplicationExitSave() {
  StoreLevelName();
  Scenes::Quit();
}

void LoadLevel::ApplicationExit() { Scenes::Quit(); }

}  // namespace rr
