// The garage's wave list (one copy of the wave-button template per wave, ten to a line, the
// waves beyond the unlock frontier locked) and the two ways to start a wave.
#include <algorithm>

#include "core/TQ_API.h"
#include "garage/FindShown.h"
#include "garage/TQ_MainMenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

namespace rr {

void TQ_MainMenuManager::BuildWaveList() {
  // The frontier cannot move while the garage is open (unlock-all reloads it): build once.
  if (waveListBuilt) return;
  waveListBuilt = true;
  Node* content = waveButton.content.Get();
  if (!content) return;
  const int count = TQ_API::WaveCount();
  const int lines = static_cast<int>(waveButton.lines.size());
  if (lines * WaveButton::kPerLine < count)
    Log::Error("The garage's wave list has " + std::to_string(lines) + " lines for " + std::to_string(count) +
               " waves: add a line to waveButton.lines for every ten waves.");
  Handle<TQ_MainMenuManager> self(this);
  size_t line = 0;
  for (int i = 0; i < count; ++i) {
    const int frontier = TQ_API::GetNextWave();
    if (TextLabel* name = waveButton.name.Get()) name->SetText("Wave " + std::to_string(i + 1));
    if (Node* locked = waveButton.locked.Get()) locked->SetActive(i > frontier);
    if (Button* select = waveButton.selectButton.Get()) select->GetNode().SetActive(i <= frontier);
    Node* parent = line < waveButton.lines.size() ? waveButton.lines[line].Get() : nullptr;
    if (!parent) break;
    Node& copy = Engine::Current().Instantiate(*content, Pose{content->Position(), content->Rotation()}, parent);
    if (Button* button = FindShown<Button>(copy))
      button->onClick.AddListener([self, i] { if (auto* m = self.Get()) m->SelectWave(i); });
    if ((i + 1) % WaveButton::kPerLine == 0) ++line;
  }
  content->SetActive(false);
}

void TQ_MainMenuManager::OpenNextWave() {
  const int count = TQ_API::WaveCount();
  LoadWave(std::clamp(TQ_API::GetNextWave(), 0, std::max(count - 1, 0)));
}

void TQ_MainMenuManager::SelectWave(int wave) {
  Log::Info("Selected Wave " + std::to_string(wave));
  LoadWave(wave);
}

}  // namespace rr
