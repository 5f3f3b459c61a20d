/*
 * Fills four drop-downs from lists of offered values and turns a chosen index back into a value
 * for StoredOptions. The entry order of a list and of its value vector must therefore stay the
 * same after Created. Current settings flow the other way through Show, which selects the nearest
 * entry without notifying, so showing a setting never stores it.
 */
#include "settings/DisplayOptionsMenu.h"

#include <cmath>

#include "effects/StressReceiver.h"
#include "platform/app/Screen.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/DropDown.h"
#include "settings/StoredOptions.h"

namespace rr {

void DisplayOptionsMenu::Describe(TypeBuilder<DisplayOptionsMenu>& t) {
  t.Field("renderScale", &DisplayOptionsMenu::renderScale)
      .Field("frameCap", &DisplayOptionsMenu::frameCap)
      .Field("cameraShake", &DisplayOptionsMenu::cameraShake)
      .Field("hudScale", &DisplayOptionsMenu::hudScale)
      .Field("renderScales", &DisplayOptionsMenu::renderScales)
      .Field("frameCaps", &DisplayOptionsMenu::frameCaps)
      .Field("shakeLevels", &DisplayOptionsMenu::shakeLevels)
      .Field("hudScales", &DisplayOptionsMenu::hudScales)
      .Operation("SetRenderScale", &DisplayOptionsMenu::SetRenderScale)
      .Operation("SetFrameCap", &DisplayOptionsMenu::SetFrameCap)
      .Operation("SetCameraShake", &DisplayOptionsMenu::SetCameraShake)
      .Operation("SetHudScale", &DisplayOptionsMenu::SetHudScale);
}
RR_REGISTER(DisplayOptionsMenu)

namespace {

// Guards the setters: an index outside the offered values, such as -1 or any index into an empty
// list, changes nothing.
template <class T>
bool InRange(const std::vector<T>& values, int index) {
  return index >= 0 && index < static_cast<int>(values.size());
}

// The entry nearest to a value, so a stored value between the offered ones still shows.
template <class T>
int Nearest(const std::vector<T>& values, T value) {
  // An empty list yields 0 without reading an element.
  int best = 0;
  for (int i = 1; i < static_cast<int>(values.size()); ++i)
    if (std::abs(static_cast<double>(values[i]) - value) < std::abs(static_cast<double>(values[best]) - value)) best = i;
  return best;
}

template <class T, class Text>
void Fill(DropDown* list, const std::vector<T>& values, Text text) {
  // A list that is not assigned is skipped, so a page may leave out some of the four.
  if (!list) return;
  list->ClearOptions();
  std::vector<std::string> texts;
  for (T v : values) texts.push_back(text(v));
  list->AddOptions(texts);
}

}  // namespace

std::string DisplayOptionsMenu::PercentText(float share) {
  // Rounds before the cast, which alone would cut the fraction off: 0.756 shows as 76%, not 75%.
  return std::to_string(static_cast<int>(std::lround(share * 100.0f))) + "%";
}

std::string DisplayOptionsMenu::FrameCapText(int framesPerSecond) {
  return framesPerSecond <= 0 ? "Unlimited" : std::to_string(framesPerSecond) + " fps";
}

std::string DisplayOptionsMenu::ShakeText(float strength) {
  if (strength <= 0.0f) return "Off";
  // Exact comparison works here because 0.5 has an exact float form; a strength of 0.4 falls
  // through to "40%".
  if (strength == 0.5f) return "Half";
  if (strength >= 1.0f) return "Full";
  return PercentText(strength);
}

void DisplayOptionsMenu::Created() {
  Fill(renderScale.Get(), renderScales, &PercentText);
  Fill(frameCap.Get(), frameCaps, &FrameCapText);
  Fill(cameraShake.Get(), shakeLevels, &ShakeText);
  Fill(hudScale.Get(), hudScales, &PercentText);
  // The listeners capture a handle rather than a raw pointer, so one that fires after the menu is
  // gone finds null and does nothing.
  Handle<DisplayOptionsMenu> self = this;
  auto connect = [&](DropDown* list, void (DisplayOptionsMenu::*set)(int)) {
    if (list)
      list->onValueChanged.AddAuthoredListener([self, set](int index) {
        if (DisplayOptionsMenu* m = self.Get()) (m->*set)(index);
      });
  };
  // Selects the current settings after the lists are filled, since an index needs its entry, and
  // before the listeners are connected.
  Show();
  connect(renderScale.Get(), &DisplayOptionsMenu::SetRenderScale);
  connect(frameCap.Get(), &DisplayOptionsMenu::SetFrameCap);
  connect(cameraShake.Get(), &DisplayOptionsMenu::SetCameraShake);
  connect(hudScale.Get(), &DisplayOptionsMenu::SetHudScale);
}

// Settings may have changed while the page was hidden, so the selection is read afresh each time
// it is enabled.
void DisplayOptionsMenu::Enabled() { Show(); }

void DisplayOptionsMenu::Show() {
  auto select = [](DropDown* list, int index) {
    if (!list) return;
    // A notifying change would run the setter and store the nearest offered value over the real
    // one, turning a stored 0.83 into 0.8.
    list->SetValueWithoutNotify(index);
    list->RefreshShownValue();
  };
  select(renderScale.Get(), Nearest(renderScales, QualitySettings::Shared().RenderScale()));
  select(frameCap.Get(), Nearest(frameCaps, Screen::FrameCap()));
  select(cameraShake.Get(), Nearest(shakeLevels, StressReceiver::StrengthScale()));
  select(hudScale.Get(), Nearest(hudScales, StoredOptions::HudScale()));
}

void DisplayOptionsMenu::SetRenderScale(int index) {
  // The index is checked first because the vector access itself has no bounds check; the other
  // three setters follow the same pattern.
  if (InRange(renderScales, index)) StoredOptions::SetRenderScale(renderScales[static_cast<std::size_t>(index)], true);
}

void DisplayOptionsMenu::SetFrameCap(int index) {
  if (InRange(frameCaps, index)) StoredOptions::SetFrameCap(frameCaps[static_cast<std::size_t>(index)], true);
}

void DisplayOptionsMenu::SetCameraShake(int index) {
  if (InRange(shakeLevels, index)) StoredOptions::SetCameraShake(shakeLevels[static_cast<std::size_t>(index)], true);
}

void DisplayOptionsMenu::SetHudScale(int index) {
  if (InRange(hudScales, index)) StoredOptions::SetHudScale(hudScales[static_cast<std::size_t>(index)], true);
}

}  // namespace rr
