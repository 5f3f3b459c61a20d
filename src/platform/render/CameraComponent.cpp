#include "platform/render/CameraComponent.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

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

void CameraComponent::ViewEdges::Make(float fieldOfView, float aspect) {
  madeFor = {fieldOfView, aspect};
  // The renderer's field of view is vertical, clamped as here.
  const float halfY = glm::radians(0.5f * std::clamp(fieldOfView, 1.0f, 179.0f));
  const float margin = glm::radians(kViewMarginDegrees);
  auto edge = [](float halfAngle, float& slope, float& length) {
    slope = halfAngle < glm::radians(89.0f) ? std::tan(halfAngle) : -1.0f;  // -1: no edge there
    length = std::sqrt(1.0f + slope * slope);
  };
  edge(halfY + margin, slopeY, lengthY);
  if (aspect > 0.0f)
    edge(std::atan(std::tan(halfY) * aspect) + margin, slopeX, lengthX);
  else
    slopeX = -1.0f;
}

bool CameraComponent::MaySee(const glm::vec3& centre, float radius, float aspect) const {
  const Node& n = GetNode();
  const glm::vec3 p = glm::inverse(n.Rotation()) * (centre - n.Position());  // +z ahead, +y up
  if (p.z < -radius || p.z > farPlane + radius) return false;
  // The tangents change with the field of view and the screen only: made once for a crowd's asking.
  if (edges_.madeFor != glm::vec2(fieldOfView, aspect)) edges_.Make(fieldOfView, aspect);
  // Within an edge's widened half-angle from the view axis, or nearer to that edge than radius.
  auto withinEdge = [&](float offAxis, float slope, float length) {
    return slope < 0.0f || std::abs(offAxis) - slope * p.z <= radius * length;
  };
  return withinEdge(p.y, edges_.slopeY, edges_.lengthY) && withinEdge(p.x, edges_.slopeX, edges_.lengthX);
}

}  // namespace rr
