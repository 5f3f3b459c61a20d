#include "input/PlayerLook.h"

#include "platform/engine/FieldTraits.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace rr {

void PlayerLook::Describe(TypeBuilder<PlayerLook>& t) {
  t.Field("mouseXInputName", &PlayerLook::mouseXInputName)
      .Field("mouseYInputName", &PlayerLook::mouseYInputName)
      .Field("mouseSensitivity", &PlayerLook::mouseSensitivity)
      .Field("playerBody", &PlayerLook::playerBody)
      .Field("useUnscaledTime", &PlayerLook::useUnscaledTime)
      .Operation("LockCursor", &PlayerLook::LockCursor);
}
RR_REGISTER(PlayerLook)

void PlayerLook::LockCursor() { Input::Main().SetCursorLocked(true); }

void PlayerLook::Created() {
  LockCursor();
  xAxisClamp = 0.0f;
}

void PlayerLook::Disabled() {
  // A look that no longer runs must not keep the mouse away from the menus.
  Input::Main().SetCursorLocked(false);
}

void PlayerLook::EveryFrame() {
  const Input& input = Input::Main();
  const float dt = useUnscaledTime ? Time::UnscaledDelta() : Time::Delta();
  const float mouseX = input.GetAxis(mouseXInputName) * mouseSensitivity * dt;
  float mouseY = input.GetAxis(mouseYInputName) * mouseSensitivity * dt;
  xAxisClamp += mouseY;
  Node& view = GetNode();
  // Beyond straight up or down the pitch is pinned there and this frame's vertical move dropped.
  if (xAxisClamp > 90.0f) {
    xAxisClamp = 90.0f;
    mouseY = 0.0f;
    glm::vec3 euler = view.EulerAngles();
    euler.x = 270.0f;
    view.SetEulerAngles(euler);
  } else if (xAxisClamp < -90.0f) {
    xAxisClamp = -90.0f;
    mouseY = 0.0f;
    glm::vec3 euler = view.EulerAngles();
    euler.x = 90.0f;
    view.SetEulerAngles(euler);
  }
  view.Rotate(glm::vec3(-mouseY, 0.0f, 0.0f));
  if (Node* body = playerBody.Get()) body->Rotate(glm::vec3(0.0f, mouseX, 0.0f));
}

}  // namespace rr
