#pragma once
// What the audio system asks of a sound device: voices (one clip playing at a time each) and a
// listener. Sources, one-shots, mixer groups and the global pause are built on this by AudioSystem;
// a back end only plays what it is told with the final gain and pitch.
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace rr {

/// Playback state of one voice.
enum class VoiceState { Stopped, Playing, Paused };

/// Everything about a voice but its clip, as the back end applies it.
struct VoiceParams {
  float gain = 1;          ///< linear gain before distance attenuation (volume, group, one-shot scale)
  float pitch = 1;         ///< playback-rate factor; 0 holds the sound still
  bool loop = false;       ///< start again at the end
  bool positional = false; ///< placed in the world; otherwise heard at the listener, no attenuation
  float rolloff = 1;       ///< how much of the distance attenuation applies (0..1)
  glm::vec3 position{0.0f};
  float minDistance = 1;   ///< full volume up to here
  float maxDistance = 500; ///< attenuation stops growing past here
};

/// Listener as the back end applies it.
struct ListenerParams {
  float gain = 1;
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
};

/// Gain the inverse-distance-clamped model gives at `distance`, before `rolloff` blending.
float InverseDistanceClampedGain(float distance, float minDistance, float maxDistance, float rolloff);

/// A sound device. Voice ids are positive; 0 means none.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Short name for the log ("OpenAL Soft", "null").
  virtual std::string_view Name() const = 0;
  /// A new voice, or 0 when the device has no more.
  virtual int CreateVoice() = 0;
  /// Stops and frees a voice.
  virtual void DestroyVoice(int voice) = 0;
  /// Sets the clip a voice plays (stops it); null clears it.
  virtual void SetClip(int voice, const AudioClipPtr& clip) = 0;
  /// Applies gain, pitch, loop and placement.
  virtual void SetParams(int voice, const VoiceParams& params) = 0;
  /// Starts from the beginning (or resumes a paused voice when `resume`).
  virtual void Play(int voice, bool resume) = 0;
  /// Holds a voice where it is.
  virtual void Pause(int voice) = 0;
  /// Stops and rewinds.
  virtual void Stop(int voice) = 0;
  /// Current state; a voice that reached the end of a clip that does not loop reads Stopped.
  virtual VoiceState State(int voice) const = 0;
  /// Playback position in seconds.
  virtual double Time(int voice) const = 0;
  /// Moves the playback position (seconds, clamped to the clip).
  virtual void SetTime(int voice, double seconds) = 0;
  /// Applies listener gain and pose.
  virtual void SetListener(const ListenerParams& params) = 0;
  /// Called once a frame with the real time that passed.
  virtual void Update(double dt) = 0;
};

}  // namespace rr
