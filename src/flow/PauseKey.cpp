#include "flow/PauseKey.h"

#include "input/GameInput.h"

#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"

namespace rr {
namespace {
// SDL's controller button order puts Start at 6.
constexpr int kControllerStart = 6;
}  // namespace

bool PauseKey::WentDown() {
  const Input& input = Input::Main();
  if (input.GetKeyDown(JoystickButtonCode(0, kControllerStart))) return true;
  // The keyboard's pause key is the bound "Pause" action. Escape pauses beside it whatever the
  // binding: a phone's Back button arrives as Escape and must always pause, and no action can
  // take Escape from it (a rebinding wait reads Escape as cancel).
  const bool escape = input.GetKeyDown(KeyCode::Escape);
  const GameInput* keys = GameInput::Key();
  if (!keys) return escape;
  return !keys->RebindingShown() && (escape || keys->GetKeyDown("Pause"));
}

}  // namespace rr
