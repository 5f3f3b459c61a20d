#pragma once
// A shipped level played in process: the source tree's content, an in-memory store, a captured
// log, an engine with physics, the level loaded and its first frame run (the vehicle spawned).
// Start() presses START as the HUD does and runs the count-down.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/TQ_GamePlayManager.h"
#include "hud/TQ_UIManager.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::test {

class ShippedLevel {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  /// Opens an empty in-memory store and loads `scene`.
  explicit ShippedLevel(const std::string& scene = "Highway") {
    Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
    Prefs::OpenInMemory();
    Log::StartCapture();
    engine_ = std::make_unique<Engine>();
    PhysicsSystem::Install(*engine_);
    loaded_ = Scenes::System().LoadNow(scene);
    if (loaded_) engine_->RunFrame(kFrame);
  }
  ~ShippedLevel() {
    engine_.reset();
    Log::StopCapture();
    Prefs::Close();
  }

  Engine& engine() { return *engine_; }
  bool Loaded() const { return loaded_; }
  /// The vehicle of this game.
  TQ_PlayerManager* Vehicle() const {
    TQ_GamePlayManager* manager = TQ_GamePlayManager::Instance();
    return manager ? manager->playerVehicle.Get() : nullptr;
  }
  /// START as the button does (in-game panel, then the count-down), until the game has started.
  bool Start() {
    if (TQ_UIManager* hud = engine_->FindFirst<TQ_UIManager>()) hud->StartGame();
    else if (TQ_GamePlayManager* manager = TQ_GamePlayManager::Instance()) manager->StartGame();
    for (int i = 0; i < 60 * 6 && !Log::Contains("Started Game"); ++i) engine_->RunFrame(kFrame);
    return Log::Contains("Started Game");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(kFrame);
  }

 private:
  std::unique_ptr<Engine> engine_;
  bool loaded_ = false;
};

}  // namespace rr::test
