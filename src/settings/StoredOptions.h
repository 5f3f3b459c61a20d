#pragma once
// The player's stored options and how they reach the engine. The graphics menu and the options
// panel store them as the player changes them; the game restores them when it starts, so a
// player who quits finds the settings as left.
//
// Keys beside the graphics menu's six ("vSync", "aliasing", "texRes", "shadowRes",
// "shadowQuality", "aniso") and the volumes ("MasterVolume", "musicVolume", "sfxVolume"):
//   "qualityLevel" int    the engine quality level last chosen (either panel)
//   "screenWidth", "screenHeight", "fullScreen" int   the resolution last applied
//   "renderScale" real 0.5..1, "frameCap" int 0/30/60, "cameraShake" real 0/0.5/1,
//   "hudScale" real            the phone settings, applied the moment they change
#include <string>

namespace rr {

/// Stored options: keys, restoring and storing.
class StoredOptions {
 public:
  static constexpr const char* kQualityLevel = "qualityLevel";
  static constexpr const char* kScreenWidth = "screenWidth";
  static constexpr const char* kScreenHeight = "screenHeight";
  static constexpr const char* kFullScreen = "fullScreen";
  static constexpr const char* kRenderScale = "renderScale";
  static constexpr const char* kFrameCap = "frameCap";
  static constexpr const char* kCameraShake = "cameraShake";
  static constexpr const char* kHudScale = "hudScale";

  /// Restores everything stored, in this order: quality level, graphics details, resolution
  /// (unless the command line gave a window size), phone settings, volumes.
  static void RestoreAll(bool restoreResolution);

  /// The graphics menu's load: shadow quality, vertical sync, anti-aliasing, texture limit,
  /// shadow resolution from their keys (absent keys keep the engine's value), then anisotropic
  /// filtering from "aniso" (16 when absent). Returns the anisotropic level. A stored name that
  /// names no value keeps the engine's, with one information line.
  static int RestoreGraphicsDetails();
  /// Stores the six graphics keys: vertical sync, texture limit and the shadow names from the
  /// engine, anti-aliasing and anisotropic level as given; then saves the store.
  static void StoreGraphicsDetails(int aliasing, int aniso);
  /// Stores the engine's current quality level and its details (a level chosen in either panel).
  static void StoreQualityLevel();
  /// Anisotropic filtering: level 1 or more forces it on for every texture between that level and
  /// 16; below 1 switches it off.
  static void AnisoFiltering(int level);

  /// Render scale, 0.5..1 of the screen resolution (applied to the renderer).
  static void SetRenderScale(float scale, bool store);
  /// Frame cap: 30, 60 or 0 (unlimited).
  static void SetFrameCap(int framesPerSecond, bool store);
  /// Camera shake strength: 0 off, 0.5 half, 1 full.
  static void SetCameraShake(float strength, bool store);
  /// HUD scale, 0.8..1.1; HudScale components follow it.
  static void SetHudScale(float scale, bool store);
  /// The HUD scale in use.
  static float HudScale();
  /// Counts HUD scale changes, so followers apply only what changed.
  static int HudScaleVersion();
};

}  // namespace rr
