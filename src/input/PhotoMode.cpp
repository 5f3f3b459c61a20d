#include "input/PhotoMode.h"

#include "flow/PauseKey.h"
#include "input/PlayerLook.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/Canvas.h"

namespace rr {

void PhotoMode::Describe(TypeBuilder<PhotoMode>& t) {
  t.Field("freeCamera", &PhotoMode::freeCamera)
      .Field("hide", &PhotoMode::hide)
      .Field("overlay", &PhotoMode::overlay)
      .Operation("Enter", &PhotoMode::Enter)
      .Operation("Exit", &PhotoMode::Exit);
}
RR_REGISTER(PhotoMode)

void PhotoMode::Enter() {
  if (Active()) return;
  const Node* source = freeCamera.Get();
  CameraComponent* shown = CameraComponent::Main();
  if (!source || !shown) {
    Log::Error("PhotoMode on '" + GetNode().Name() + "' needs its freeCamera template and a camera in the level");
    return;
  }
  // The body takes the camera's heading, the view its pitch, so the picture starts where it was.
  const glm::vec3 euler = shown->GetNode().EulerAngles();
  Node& body = Engine::Current().Instantiate(*source, Pose{shown->GetNode().Position(), {}});
  body.SetEulerAngles(glm::vec3(0.0f, euler.y, 0.0f));
  if (CameraComponent* view = body.FindInChildren<CameraComponent>()) {
    view->GetNode().SetEulerAngles(glm::vec3(euler.x, euler.y, 0.0f));
    view->fieldOfView = shown->fieldOfView;
  }
  camera_ = &body;
  levelCamera_ = shown;
  shown->main = false;
  hidden_.clear();
  auto hideShown = [this](Node* p) {
    if (!p || !p->ActiveSelf()) return;
    p->SetActive(false);
    hidden_.push_back(p);
  };
  for (const Handle<Node>& panel : hide) hideShown(panel.Get());
  // The level's other screen canvases (the zombie pointers and their count) leave the photo too;
  // the one that holds this component and its overlay stays.
  const Node* keep = overlay.Get();
  for (Canvas* canvas : Engine::Current().FindAll<Canvas>()) {
    const Node& node = canvas->GetNode();
    if (!canvas->worldSpace && !GetNode().IsDescendantOf(node) && !node.IsDescendantOf(GetNode()) &&
        !(keep && keep->IsDescendantOf(node)))
      hideShown(&canvas->GetNode());
  }
  if (Node* o = overlay.Get()) o->SetActive(true);
  if (PlayerLook* look = body.FindInChildren<PlayerLook>()) look->LockCursor();
  Log::Info("Photo mode on");
}

void PhotoMode::Exit() {
  exiting_ = false;
  if (!Active()) return;
  if (Node* c = camera_.Get()) {
    c->SetActive(false);  // its look lets go of the cursor now
    Engine::Current().Destroy(*c);
  }
  camera_.Reset();
  if (CameraComponent* level = levelCamera_.Get()) level->main = true;
  for (const Handle<Node>& panel : hidden_)
    if (Node* p = panel.Get()) p->SetActive(true);
  hidden_.clear();
  if (Node* o = overlay.Get()) o->SetActive(false);
  Input::Main().SetCursorLocked(false);
  Log::Info("Photo mode off");
}

void PhotoMode::EveryFrame() {
  if (!Active() || exiting_) return;
  const Input& input = Input::Main();
  if (PauseKey::WentDown() || (input.HasInput("Cancel") && input.GetButtonDown("Cancel"))) {
    // The menus come back next frame: this frame's pause key must not reach them too.
    exiting_ = true;
    StartRoutine(ExitNextFrame());
  }
}

void PhotoMode::Disabled() {
  if (Active()) Exit();
}

Routine PhotoMode::ExitNextFrame() {
  co_await NextFrame();
  Exit();
}

}  // namespace rr
