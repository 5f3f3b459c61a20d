#include "flow/PauseKey.h"

#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"

namespace rr {
namespace {
// SDL's controller button order puts Start at 6.
constexpr int kControllerStart = 6;
}  // namespace

bool PauseKey::WentDown() {
  const Input& input = Input::Main();
  return input.GetKeyDown(KeyCode::Escape) || input.GetKeyDown(JoystickButtonCode(0, kControllerStart));
}

}  // namespace rr
