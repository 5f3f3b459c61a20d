/*
 * Turns the frame's input into focus moves, value steps and page switches for an options panel.
 * The candidates are collected afresh from the areas for each move, so controls may appear or
 * vanish between key presses. The submitDefault flag is passed between the focused button and the
 * open page's tab: Focus sets and restores it for the focus, and the end of EveryFrame does so for
 * the tab. Disabled hands both back.
 */
#include "settings/OptionsNavigator.h"

#include <algorithm>

#include "platform/engine/FieldTraits.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Button.h"
#include "platform/ui/DropDown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "settings/OptionsPages.h"

namespace rr {

void OptionsNavigator::Describe(TypeBuilder<OptionsNavigator>& t) {
  t.Field("pages", &OptionsNavigator::pages)
      .Field("areas", &OptionsNavigator::areas)
      .Field("focusMark", &OptionsNavigator::focusMark)
      .Operation("MoveFocus", &OptionsNavigator::MoveFocus)
      .Operation("StepValue", &OptionsNavigator::StepValue)
      .Operation("Submit", &OptionsNavigator::Submit);
}
RR_REGISTER(OptionsNavigator)

namespace {

constexpr float kSliderStep = 0.05f;  // of the slider's range per key press

// HasInput is asked first, so a name the input set does not define counts as not pressed.
bool Pressed(const Input& input, const char* name) { return input.HasInput(name) && input.GetButtonDown(name); }

void SetDefault(Selectable* control, bool on) {
  if (auto* b = dynamic_cast<Button*>(control)) b->submitDefault = on;
}

}  // namespace

Selectable* OptionsNavigator::Focused() const { return dynamic_cast<Selectable*>(focused.Get()); }

// The order is that of the areas, then of the search within each one. The search in out drops a
// control found twice, as when one area lies inside another; a duplicate would make MoveFocus
// stick, since it looks up the first match.
std::vector<Selectable*> OptionsNavigator::Controls() const {
  std::vector<Selectable*> out;
  for (const Handle<Node>& area : areas)
    if (Node* n = area.Get(); n && n->ActiveInHierarchy())
      for (Selectable* s : n->FindAllInChildren<Selectable>())
        if (s->IsInteractable() && s->IsActiveAndEnabled() && std::find(out.begin(), out.end(), s) == out.end())
          out.push_back(s);
  return out;
}

void OptionsNavigator::Focus(Selectable* control) {
  // The old control gets its flag back before the new one's is read. Focusing the same button
  // twice would otherwise record the flag set here as the button's own.
  if (Selectable* old = Focused()) SetDefault(old, focusedWasDefault);
  focused = control;
  Node* mark = focusMark.Get();
  if (!control) {
    if (mark) {
      mark->SetActive(false);
      mark->SetParent(&GetNode(), false);
    }
    return;
  }
  auto* button = dynamic_cast<Button*>(control);
  // A tab that is default only because EveryFrame made it so does not count, or it would stay
  // default after losing the focus.
  focusedWasDefault = button && button->submitDefault && control != defaultButton.Get();
  SetDefault(control, true);
  if (mark) {
    mark->SetParent(&control->GetNode(), false);
    mark->SetActive(true);
  }
}

void OptionsNavigator::MoveFocus(int steps) {
  std::vector<Selectable*> controls = Controls();
  if (controls.empty()) return Focus(nullptr);
  auto it = std::find(controls.begin(), controls.end(), Focused());
  int count = static_cast<int>(controls.size());
  // Without a focus the start lies just outside the list: with 5 controls, a step of 1 goes from
  // -1 to 0 and a step of -1 from 5 to 4. The clamp stops at the ends instead of wrapping.
  int at = it == controls.end() ? (steps > 0 ? -1 : count) : static_cast<int>(it - controls.begin());
  Focus(controls[static_cast<std::size_t>(std::clamp(at + steps, 0, count - 1))]);
}

void OptionsNavigator::StepValue(int direction) {
  Selectable* c = Focused();
  if (auto* s = dynamic_cast<Slider*>(c)) {
    // A slider from 0 to 20 moves by 1 per press.
    float step = (s->MaxValue() - s->MinValue()) * kSliderStep;
    s->SetValue(s->Value() + step * static_cast<float>(direction));
  } else if (auto* d = dynamic_cast<DropDown*>(c)) {
    d->SetValue(d->Value() + direction);
  } else if (auto* t = dynamic_cast<Toggle*>(c)) {
    t->SetIsOn(!t->IsOn());
  }
}

void OptionsNavigator::Submit() {
  Selectable* c = Focused();
  if (auto* b = dynamic_cast<Button*>(c)) {
    b->Press();
  } else if (auto* d = dynamic_cast<DropDown*>(c)) {
    // Wraps to the first entry after the last: with 3 options, 2 becomes 0. The empty case is
    // split off because the remainder by zero is undefined.
    d->SetValue(d->options.empty() ? 0 : (d->Value() + 1) % static_cast<int>(d->options.size()));
  } else if (c) {
    StepValue(1);
  }
}

void OptionsNavigator::EveryFrame() {
  const Input& input = Input::Main();
  // Cancel closes an open list before anything else: the list covers the panel and its close
  // button, so a keyboard or a controller would have no way out of it but to choose.
  if (Pressed(input, "Cancel"))
    for (Selectable* s : Controls())
      if (auto* d = dynamic_cast<DropDown*>(s); d && d->IsOpen()) d->Hide();
  // A focused control that went away (its page closed) gives the focus up.
  if (Selectable* f = Focused(); f && !f->IsActiveAndEnabled()) Focus(nullptr);
  const float vertical = input.HasInput("Vertical") ? input.GetAxisRaw("Vertical") : 0.0f;
  // One move per push: the axis must fall back to 0.5 or less before it counts again, so a held
  // stick does not run through the list.
  if (vertical > 0.5f && lastVertical <= 0.5f) MoveFocus(-1);
  if (vertical < -0.5f && lastVertical >= -0.5f) MoveFocus(1);
  lastVertical = vertical;
  if (Pressed(input, "Left")) StepValue(-1);
  if (Pressed(input, "Right")) StepValue(1);
  // Buttons are pressed by the UI's own Submit, as the focused one is the default.
  if (Pressed(input, "Submit") && Focused() && !dynamic_cast<Button*>(Focused())) Submit();
  if (OptionsPages* p = pages.Get(); p && !p->pages.empty()) {
    const int count = static_cast<int>(p->pages.size());
    int page = p->Page();
    // Adding count before the remainder keeps it from going negative: with 4 pages, page 0 goes to
    // 3.
    if (input.GetKeyDown(KeyCode::PageUp) || input.GetKeyDown(ToInt(KeyCode::JoystickButton0) + 4)) page = (page + count - 1) % count;
    if (input.GetKeyDown(KeyCode::PageDown) || input.GetKeyDown(ToInt(KeyCode::JoystickButton0) + 5)) page = (page + 1) % count;
    if (page != p->Page()) {
      // The focus goes first, which takes the mark out of the page before that page is hidden.
      Focus(nullptr);
      p->ShowPage(page);
    }
    // While nothing has the focus, Enter presses the open page's tab rather than a button under the panel.
    Selectable* tab = page >= 0 && page < static_cast<int>(p->tabs.size()) ? p->tabs[static_cast<std::size_t>(page)].Get() : nullptr;
    Selectable* wanted = Focused() ? nullptr : tab;
    if (wanted != defaultButton.Get()) {
      // A tab that has just taken the focus keeps its flag, because Focus now owns it.
      if (auto* old = dynamic_cast<Selectable*>(defaultButton.Get()); old && old != Focused()) SetDefault(old, false);
      defaultButton = wanted;
      if (wanted) SetDefault(wanted, true);
    }
  }
}

void OptionsNavigator::Disabled() {
  // Focus runs before the tab is cleared, since it still compares and restores flags; the axis is
  // reset so a direction held on return counts as a new push.
  Focus(nullptr);
  if (auto* old = dynamic_cast<Selectable*>(defaultButton.Get())) SetDefault(old, false);
  defaultButton = nullptr;
  lastVertical = 0.0f;
}

}  // namespace rr
