#include "platform/render/CameraComponent.h"

#include "platform/engine/Engine.h"

namespace rr {

void CameraComponent::Describe(TypeBuilder<CameraComponent>& t) {
  t.Field("fieldOfView", &CameraComponent::fieldOfView)
      .Field("nearPlane", &CameraComponent::nearPlane)
      .Field("farPlane", &CameraComponent::farPlane)
      .Field("main", &CameraComponent::main)
      .Field("priority", &CameraComponent::priority);
}

RR_REGISTER(CameraComponent)

CameraComponent* CameraComponent::Main() {
  if (!Engine::Exists()) return nullptr;
  // Every health bar asks each frame: nothing is gathered for the answer.
  const Engine& engine = Engine::Current();
  CameraComponent* shown = engine.FindBest<CameraComponent>(
      [](const CameraComponent& c) { return c.main; },
      [](const CameraComponent& a, const CameraComponent& b) { return a.priority > b.priority; });
  return shown ? shown : engine.FindFirst<CameraComponent>();
}

CameraView CameraComponent::View() const {
  CameraView v;
  v.position = GetNode().Position();
  v.rotation = GetNode().Rotation();
  v.fieldOfView = fieldOfView;
  v.nearPlane = nearPlane;
  v.farPlane = farPlane;
  return v;
}

}  // namespace rr
