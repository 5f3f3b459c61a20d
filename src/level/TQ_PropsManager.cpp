/*
 * Scatters copies of prop templates in one pass at the first frame. Spawn checks the set-up and
 * hands each wanted copy to PlaceCopy, which places it, records it in spawnedProps and then has
 * CheckIfClipping compare it with that same list. Entries are therefore handled in order, and
 * earlier copies win their spot over later ones.
 */
#include "level/TQ_PropsManager.h"

#include <string>

#include "level/Bounds.h"
#include "level/TQ_BoundsExtension.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"

namespace rr {

void TQ_PropsManager::Describe(TypeBuilder<TQ_PropsManager>& t) {
  t.Field("spawnableAreas", &TQ_PropsManager::spawnableAreas)
      .Field("props", &TQ_PropsManager::props)
      .Field("spawnedProps", &TQ_PropsManager::spawnedProps)
      .Field("totalProps", &TQ_PropsManager::totalProps);
}
RR_REGISTER(TQ_PropsManager)

void TQ_PropsManager::FirstFrame() { Spawn(); }

bool TQ_PropsManager::HasArea() const {
  for (const auto& area : spawnableAreas)
    if (area) return true;
  return false;
}

void TQ_PropsManager::Spawn() {
  bool wantsCopies = false;
  for (const TQ_PropData& entry : props) wantsCopies = wantsCopies || entry.amount > 0;
  // A list that asks for nothing may lack areas without an error. Past this check
  // GetRandomPosition can count on at least one.
  if (wantsCopies && !HasArea()) {
    Log::Error("TQ_PropsManager on '" + GetNode().Name() +
               "' has props to place but no spawnable area; add box colliders to \"spawnableAreas\".");
    return;
  }
  for (size_t i = 0; i < props.size(); ++i) {
    const TQ_PropData& entry = props[i];
    // An entry with an amount of zero or less may lack its template; a faulty entry is reported
    // and the others are still placed.
    if (entry.amount > 0 && !entry.prop) {
      Log::Error("TQ_PropsManager on '" + GetNode().Name() + "': props/" + std::to_string(i) +
                 " has no prop template; set its \"prop\" to \"template:Name\" of a template carrying TQ_Prop.");
      continue;
    }
    for (int n = 0; n < entry.amount; ++n) PlaceCopy(*entry.prop.Get());
  }
}

void TQ_PropsManager::PlaceCopy(const TQ_Prop& prop) {
  Engine& engine = Engine::Current();
  const Node& source = prop.GetNode();
  const glm::vec3 templatePosition = source.Position();
  Node& copy = engine.Instantiate(source, Pose{templatePosition, source.Rotation()});
  TQ_Prop* placed = copy.Get<TQ_Prop>();
  spawnedProps.push_back(placed);

  // Turning a parent at the copy's pivot puts the random turn on top of the template's own.
  Node& pivot = engine.CreateNode("SpawnedPropParent");
  pivot.SetPosition(copy.Position());
  copy.SetParent(&pivot, true);
  // The copy sits exactly on the pivot, so it lands on the random spot whatever the turn; with the
  // pivot elsewhere the turn would swing it away.
  pivot.SetPosition(GetRandomPosition());
  pivot.SetRotation(GetRandomRotation(prop.minRotation, prop.maxRotation));
  copy.SetParent(nullptr, true);
  engine.Destroy(pivot);

  // The random spot has height 0, so the template's own height is put back. This must come before
  // the clipping test, which reads world positions.
  glm::vec3 at = copy.Position();
  at.y = templatePosition.y;
  copy.SetPosition(at);
  ++totalProps;

  BoxCollider* footprint = placed ? placed->triggerCollider.Get() : nullptr;
  if (CheckIfClipping(footprint)) copy.SetActive(false);
  // Removed at the end of the frame: later copies of this pass still test against it.
  if (footprint) engine.Destroy(*footprint);
}

glm::vec3 TQ_PropsManager::GetRandomPosition() const {
  std::vector<const BoxCollider*> areas;
  for (const auto& area : spawnableAreas)
    if (area) areas.push_back(area.Get());
  // The draw covers the area's world bounds, not its turned shape: a 10 by 10 area turned 45
  // degrees is drawn from as a square about 14.1 wide.
  const Bounds b = Bounds::Of(*areas[Random::Range(0, static_cast<int>(areas.size()))]);
  const float x = Random::Range(b.min.x, b.max.x);
  const float z = Random::Range(b.min.z, b.max.z);
  return {x, 0.0f, z};
}

glm::quat TQ_PropsManager::GetRandomRotation(float minRotation, float maxRotation) {
  return QuatFromEuler({0.0f, Random::Range(minRotation, maxRotation), 0.0f});
}

bool TQ_PropsManager::CheckIfClipping(const BoxCollider* propBound) const {
  // A prop without a footprint is shown wherever it lands.
  if (!propBound) return false;
  const Node& self = propBound->GetNode();
  const Bounds own = Bounds::Of(*propBound);
  for (const auto& handle : spawnedProps) {
    const TQ_Prop* p = handle.Get();
    if (!p) continue;
    const Node& other = p->GetNode();
    // PlaceCopy has already listed the copy under test, so its own entry must be passed over or it
    // would clip itself.
    if (self.IsDescendantOf(other)) continue;
    // Hidden copies stay listed but take up no room for later ones.
    if (!other.ActiveInHierarchy()) continue;
    const BoxCollider* footprint = p->triggerCollider.Get();
    if (!footprint) continue;
    if (TQ_BoundsExtension::ContainBounds(self, own, Bounds::Of(*footprint))) return true;
  }
  return false;
}

}  // namespace rr
