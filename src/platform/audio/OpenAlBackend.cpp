/*
 * Plays voices through OpenAL, with one AL source per voice and the source's own name as the voice
 * number. Clips are converted to 16-bit buffers on first use and cached, so voices that play the
 * same clip share one buffer. Voices hold strong references to their clips and the cache holds
 * weak ones; attaching a clip is also the moment when buffers of dead clips are deleted.
 * OpenOpenAlBackend opens the device and makes the context current before the back end is built,
 * and the back end closes both when destroyed.
 */
#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include <cstdlib>

#include <algorithm>
#include <map>
#include <vector>

namespace rr {
namespace {

#if defined(__linux__) && !defined(__ANDROID__)
// Takes ALSA's messages and drops them; the signature must match the handler type ALSA expects.
extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card ALSA and OpenAL each print lines of their own before the game's one "no
// audio device" line. OpenAL's log level comes from its environment (a user's own setting wins);
// ALSA takes an error handler, set through the library OpenAL loads anyway, so the game needs no
// link to it.
void QuietAudioLibraries() {
  setenv("ALSOFT_LOGLEVEL", "0", 0);
#if defined(__linux__) && !defined(__ANDROID__)
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  // Being static, the library is looked up once, however often a device is opened.
  static void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);  // kept open: the handler lives in it
  if (alsa == nullptr) return;
  auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(&IgnoreAlsaError);
#endif
}

// Our world is left-handed (+z forward, +x right); OpenAL's is right-handed. Flipping z keeps
// sounds on the side the player sees them.
void ToAl(const glm::vec3& v, float out[3]) {
  // For example, a sound 3 units ahead at (1, 2, 3) becomes (1, 2, -3), which is ahead in OpenAL's
  // axes.
  out[0] = v.x, out[1] = v.y, out[2] = -v.z;
}

class OpenAlBackend final : public AudioBackend {
 public:
  // The context must already be current, because the distance model is set on the current context.
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    ALCint mono = 0;
    alcGetIntegerv(device_, ALC_MONO_SOURCES, 1, &mono);
    // Uses the number of mono sources the device reports, or 32 when it reports none.
    maxVoices_ = mono > 0 ? mono : 32;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  }

  // The order matters: OpenAL refuses to delete a buffer that is still attached to a source, so
  // the sources go first, then the buffers. The context is released as current before it is
  // destroyed, and the device closes last.
  ~OpenAlBackend() override {
    for (auto& [source, voice] : voices_) {
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, 0);
      alDeleteSources(1, &source);
    }
    voices_.clear();
    for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  std::string_view Name() const override { return "OpenAL Soft"; }

  int CreateVoice() override {
    if (int(voices_.size()) >= maxVoices_) return 0;
    // Clears any earlier error, so the check below speaks for alGenSources alone.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) return 0;
    // Mixer groups may lift a sound above full gain; the default cap of 1 would flatten that.
    alSourcef(source, AL_MAX_GAIN, 16.0f);
    voices_[source] = Voice{};
    return int(source);
  }

  void DestroyVoice(int voice) override {
    auto it = voices_.find(ALuint(voice));
    if (it == voices_.end()) return;
    ALuint source = it->first;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    voices_.erase(it);
  }

  // The voice is stopped and its buffer detached first, since OpenAL rejects a buffer change on a
  // playing source and the deletion of an attached buffer. Storing the new clip drops the old
  // reference, so the sweep can already free the old buffer if nobody else holds that clip. A null
  // clip leaves the voice empty.
  void SetClip(int voice, const AudioClipPtr& clip) override {
    auto it = voices_.find(ALuint(voice));
    if (it == voices_.end()) return;
    alSourceStop(it->first);
    alSourcei(it->first, AL_BUFFER, 0);
    it->second.clip = clip;
    // Must run before BufferFor: the cache is keyed by address, and a new clip placed where a dead
    // one lay would otherwise find the old sound.
    SweepBuffers();
    if (clip) alSourcei(it->first, AL_BUFFER, ALint(BufferFor(clip)));
  }

  void SetParams(int voice, const VoiceParams& p) override {
    ALuint s = ALuint(voice);
    if (!voices_.count(s)) return;
    // OpenAL rejects negative gains and would keep the previous value, so they are raised to 0.
    alSourcef(s, AL_GAIN, std::max(0.0f, p.gain));
    alSourcef(s, AL_PITCH, std::max(0.0f, p.pitch));
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // A sound without a position sits at the origin relative to the listener with no rolloff, so
    // moving the listener does not change it.
    alSourcei(s, AL_SOURCE_RELATIVE, p.positional ? AL_FALSE : AL_TRUE);
    float pos[3] = {0, 0, 0};
    if (p.positional) ToAl(p.position, pos);
    alSourcefv(s, AL_POSITION, pos);
    alSourcef(s, AL_ROLLOFF_FACTOR, p.positional ? p.rolloff : 0.0f);
    // The inverse-distance formula scales by the reference distance, so it is kept above zero.
    alSourcef(s, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.0001f));
    // The far limit is not allowed below the near one: a minimum of 5 with a maximum of 2 gives 5.
    alSourcef(s, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
  }

  void Play(int voice, bool resume) override {
    ALuint s = ALuint(voice);
    if (!voices_.count(s) || !voices_[s].clip) return;
    // Rewinding makes the clip start from the beginning. It is skipped when a paused voice
    // resumes, because alSourcePlay then continues from where it stopped.
    if (!resume || State(voice) != VoiceState::Paused) alSourceRewind(s);
    alSourcePlay(s);
  }

  void Pause(int voice) override {
    if (State(voice) == VoiceState::Playing) alSourcePause(ALuint(voice));
  }

  void Stop(int voice) override {
    if (voices_.count(ALuint(voice))) alSourceStop(ALuint(voice));
  }

  VoiceState State(int voice) const override {
    if (!voices_.count(ALuint(voice))) return VoiceState::Stopped;
    ALint state = AL_STOPPED;
    alGetSourcei(ALuint(voice), AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return VoiceState::Playing;
    if (state == AL_PAUSED) return VoiceState::Paused;
    // A source that has not played yet is in AL's initial state and also counts as stopped.
    return VoiceState::Stopped;
  }

  double Time(int voice) const override {
    if (!voices_.count(ALuint(voice))) return 0;
    ALfloat t = 0;
    alGetSourcef(ALuint(voice), AL_SEC_OFFSET, &t);
    return t;
  }

  void SetTime(int voice, double seconds) override {
    auto it = voices_.find(ALuint(voice));
    if (it == voices_.end() || !it->second.clip) return;
    // OpenAL rejects offsets outside the buffer, so the time is limited to the clip's length.
    double t = std::clamp(seconds, 0.0, it->second.clip->Length());
    alSourcef(it->first, AL_SEC_OFFSET, float(t));
  }

  void SetListener(const ListenerParams& p) override {
    alListenerf(AL_GAIN, std::max(0.0f, p.gain));
    float pos[3];
    ToAl(p.position, pos);
    alListenerfv(AL_POSITION, pos);
    // OpenAL takes both directions in one array, forward in the first three values and up in the
    // last three.
    float orientation[6];
    ToAl(p.forward, orientation);
    ToAl(p.up, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
  }

  // Nothing to do: the device advances playback by itself.
  void Update(double) override {}

 private:
  struct Voice {
    AudioClipPtr clip;  // keeps the buffer's clip alive while attached
  };
  // The reference is weak so that the cache alone does not keep a clip in memory.
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };

  // Returns the cached buffer for a clip or uploads one. The format is mono because OpenAL places
  // only mono buffers in space, and alBufferData copies the samples, so the temporary array can
  // go.
  ALuint BufferFor(const AudioClipPtr& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.buffer;
    ALuint b = 0;
    alGenBuffers(1, &b);
    std::vector<short> pcm = clip->ToPcm16();
    alBufferData(b, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(short)), clip->sampleRate);
    buffers_[clip.get()] = Buffer{clip, b};
    return b;
  }

  // A clip nobody holds any more is attached to no voice (voices hold theirs): its buffer can go.
  void SweepBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        // erase returns the next entry, so the iterator moves on only in the other branch.
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Both are owned by this object and released in the destructor.
  ALCdevice* device_;
  ALCcontext* context_;
  int maxVoices_ = 32;
  std::map<ALuint, Voice> voices_;
  std::map<const AudioClip*, Buffer> buffers_;
};

}  // namespace

// Each failure undoes the steps that succeeded and returns null with the reason in why, if given.
// On success why is left untouched.
std::unique_ptr<AudioBackend> OpenOpenAlBackend(std::string* why) {
  QuietAudioLibraries();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    // AudioSystem::Init compares this exact text to choose its log line, so change both together.
    if (why) *why = "no audio device found";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    if (why) *why = "the audio device could not be set up";
    return nullptr;
  }
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace rr
