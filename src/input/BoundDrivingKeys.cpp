/*
 * Each frame it collects the key codes of the current GameInput's actions and compares them with
 * the list it last handed over. Only on a difference does it build a positive and a negative key
 * list for each entry and pass them to the Input, so the code that changes a binding need not
 * notify it.
 */
#include "input/BoundDrivingKeys.h"

#include <algorithm>

#include "input/GameInput.h"
#include "input/InputComponent.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCodeField.h"

namespace rr {

void BoundNamedInput::Describe(TypeBuilder<BoundNamedInput>& t) {
  t.Field("input", &BoundNamedInput::input)
      .Field("positiveAction", &BoundNamedInput::positiveAction)
      .Field("negativeAction", &BoundNamedInput::negativeAction)
      .Field("alsoPositive", &BoundNamedInput::alsoPositive)
      .Field("alsoNegative", &BoundNamedInput::alsoNegative);
}
RR_REGISTER(BoundNamedInput)

void BoundDrivingKeys::Describe(TypeBuilder<BoundDrivingKeys>& t) { t.Field("inputs", &BoundDrivingKeys::inputs); }
RR_REGISTER(BoundDrivingKeys)

void BoundDrivingKeys::EveryFrame() {
  const GameInput* keys = GameInput::Key();
  if (!keys) return;
  // Bindings change only on a rebinding, a load or the defaults: compare, hand over on a change.
  std::vector<int> now;
  now.reserve(keys->Actions().size());
  // A null handle adds 0 instead of being left out, so each position in the list keeps standing
  // for the same action.
  for (const Handle<InputComponent>& action : keys->Actions())
    now.push_back(action ? action->keyCode() : 0);
  if (now == applied_) return;
  // Stored before the hand-over, so an input that is not set up is logged once per change of
  // bindings and not on every frame.
  applied_ = now;
  auto keysOf = [&](const std::string& action, const std::vector<KeyCode>& also) {
    std::vector<int> codes;
    if (!action.empty())
      if (int code = keys->KeyCodeOf(action); code > 0) codes.push_back(code);
    // A fixed key is dropped when it is bound to any action of the list, not just this entry's: an
    // UpArrow bound elsewhere stops pushing this input.
    for (KeyCode fixed : also)
      if (std::find(now.begin(), now.end(), ToInt(fixed)) == now.end()) codes.push_back(ToInt(fixed));
    return codes;
  };
  for (const BoundNamedInput& entry : inputs) {
    // Without any configuration (a test's bare input) there is nothing to report.
    if (!Input::Main().SetPlayerKeys(entry.input, keysOf(entry.positiveAction, entry.alsoPositive),
                                     keysOf(entry.negativeAction, entry.alsoNegative)) &&
        !Input::Main().Config().inputs.empty())
      Log::Error("BoundDrivingKeys on '" + GetNode().Name() + "': input \"" + entry.input +
                 "\" is not set up: add it to the \"inputs\" of content/input/axes.json");
  }
}

}  // namespace rr
