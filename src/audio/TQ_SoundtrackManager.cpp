#include "audio/TQ_SoundtrackManager.h"

#include <string>

#include "core/DailyWave.h"
#include "core/TQ_API.h"
#include "core/TQ_Waves.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/scene/SceneSystem.h"

namespace rr {
namespace {

// The manager's process-wide state (`instance`, `init`). Held by the engine, so that a process
// that runs several engines one after another (the tests) starts each one afresh; the game runs
// one engine, where this is exactly process-wide.
struct SoundtrackState : EngineSystem {
  Handle<TQ_SoundtrackManager> instance;
  bool init = false;
};

SoundtrackState& SoundtrackOfEngine() {
  Engine& engine = Engine::Current();
  if (auto* s = engine.GetSystem<SoundtrackState>()) return *s;
  return engine.AddSystem<SoundtrackState>();
}

}  // namespace

void TQ_SoundtrackManager::Describe(TypeBuilder<TQ_SoundtrackManager>& t) {
  t.Field("defaultClip", &TQ_SoundtrackManager::defaultClip);
}
RR_REGISTER(TQ_SoundtrackManager)

void TQ_SoundtrackManager::FirstFrame() {
  SoundtrackState& state = SoundtrackOfEngine();
  if (state.instance) {
    Engine::Current().Destroy(GetNode());
    return;
  }
  state.instance = this;
  // Only a root can be kept across loads.
  if (GetNode().Parent()) GetNode().SetParent(nullptr, true);
  Engine::Current().KeepAcrossLoads(GetNode());
  audioSource = GetNode().Get<AudioSourceComponent>();
  if (!state.init) Check();
  // Never removed, as the manager lives for the whole run; the handle keeps a destroyed one quiet.
  Handle<TQ_SoundtrackManager> self = this;
  Scenes::OnActiveSceneChanged().Add([self](Scene* previous, Scene* next) {
    if (TQ_SoundtrackManager* m = self.Get()) m->ChangedActiveScene(previous, next);
  });
  state.init = true;
}

void TQ_SoundtrackManager::ChangedActiveScene(Scene*, Scene*) { Check(); }

void TQ_SoundtrackManager::Check() {
  if (Scenes::ActiveBuildIndex() <= 0) {
    PlaySoundtrack(defaultClip);
    return;
  }
  const DailyWave::Plan* daily = DailyWave::Active();  // plays the music of the wave it borrows its level from
  const int w = daily ? daily->baseWave : TQ_API::GetLatestWave();
  const TQ_Waves* waves = TQ_Waves::Instance();
  if (!waves || w < 0 || w >= static_cast<int>(waves->wave.size())) {
    Log::Error("TQ_SoundtrackManager: no wave " + std::to_string(w) +
               " in the wave list \"TQ_Waves\"; the music is left as it is.");
    return;
  }
  PlaySoundtrack(waves->wave[static_cast<size_t>(w)].soundtrack);
}

void TQ_SoundtrackManager::PlaySoundtrack(AudioClipPtr clip) {
  if (!clip) return;
  AudioSourceComponent* source = audioSource.Get();
  if (!source) {
    Log::Error("Audio Source of the " + GetNode().Name() + " is missing!");
    return;
  }
  if (source->Clip() == clip) return;
  source->SetClip(std::move(clip));
  source->Play();
}

}  // namespace rr
