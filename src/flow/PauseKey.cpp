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
  // The keyboard's pause key is the bound "Pause" action; Escape where no bindings are loaded.
  const GameInput* keys = GameInput::Key();
  if (!keys) return input.GetKeyDown(KeyCode::Escape);
  return !keys->RebindingShown() && keys->GetKeyDown("Pause");
}

}  // namespace rr
