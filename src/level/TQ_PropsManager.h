#pragma once
// Dresses a level: at its first frame it copies each authored prop template `amount` times, drops
// every copy at a random spot of a random area with a random turn about the vertical axis, and
// hides a copy that clips one shown before it. A hidden copy gets no second try.
//
// In a level: box colliders mark the areas (author them "enabled": false, so that they stay out of
// the physics world; only their world bounds are read), and a node carries this component with
// "spawnableAreas" naming those nodes and "props" listing {"prop": "template:PropBarrel",
// "amount": 12}. content/scenes/PropsDemo.json shows a whole set-up.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "level/TQ_Prop.h"
#include "level/TQ_PropData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/physics/BoxCollider.h"

namespace rr {

/// Random placement of props, once per level load.
class TQ_PropsManager : public Component {
  RR_TYPE(TQ_PropsManager)
 public:
  std::vector<Handle<BoxCollider>> spawnableAreas;  ///< areas; their world bounds are used
  std::vector<TQ_PropData> props;                   ///< what to place, in order
  std::vector<Handle<TQ_Prop>> spawnedProps;        ///< every copy made, hidden ones too
  int totalProps = 0;                               ///< copies made, hidden ones too

  void FirstFrame() override;

 private:
  void Spawn();
  void PlaceCopy(const TQ_Prop& prop);
  glm::vec3 GetRandomPosition() const;
  static glm::quat GetRandomRotation(float minRotation, float maxRotation);
  bool CheckIfClipping(const BoxCollider* propBound) const;
  bool HasArea() const;
};

}  // namespace rr
