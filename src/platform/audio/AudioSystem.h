#pragma once
// The audio system owns the back end (OpenAL Soft, or the silent null back end), the shared pool of
// voices, and the list of live sources, so that the mixer and the listener can re-apply gain and
// pause to everything that plays. Until Init is called it runs on the null back end.
#include <memory>
#include <string_view>

#include "platform/audio/AudioBackend.h"

namespace rr {

class NullAudioBackend;

/// Process-wide audio set-up and frame update.
class AudioSystem {
 public:
  /// Opens the sound device, or the null back end when `headless`. With no device the game runs
  /// silent on the null back end and one information line says so (once per process).
  static void Init(bool headless);
  /// Runs on the given back end (tests: a null back end with few voices).
  static void InitWithBackend(std::unique_ptr<AudioBackend> backend);
  /// Stops everything, closes the device and goes back to the null back end.
  static void Shutdown();
  /// Once a frame, with real (unscaled) seconds: frees the voices of sounds that ended.
  static void Update(double dt);
  /// True on the null back end (headless or no device).
  static bool IsSilent();
  /// Name of the back end in use ("OpenAL Soft" or "null").
  static std::string_view BackendName();
  /// The back end in use.
  static AudioBackend& Backend();
  /// The null back end when it is the one in use (tests inspect it), else null.
  static NullAudioBackend* NullBackend();
  /// Voices busy with a main clip or a one-shot.
  static int BusyVoiceCount();
  /// The exact line logged when there is no device.
  static constexpr std::string_view kNoDeviceLine = "Audio: no audio device found; the game runs silent";
};

}  // namespace rr
