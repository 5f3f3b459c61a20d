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
  std::vector<CameraComponent*> all = Engine::Current().FindAll<CameraComponent>();
  CameraComponent* shown = nullptr;
  for (CameraComponent* c : all)
    if (c->main && (!shown || c->priority > shown->priority)) shown = c;
  if (shown) return shown;
  return all.empty() ? nullptr : all.front();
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
