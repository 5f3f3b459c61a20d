#include "combat/EnemyHealthBar.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Slider.h"

namespace rr {

Component* AttachHealthBar(Node& enemy, const Node& barTemplate, float hp) {
  // No pose of its own: a node fewer per enemy than a container at the enemy's origin.
  Node& bar = Engine::Current().Instantiate(barTemplate, std::nullopt, &enemy);
  Slider* slider = bar.FindInChildren<Slider>(true);
  if (slider) {
    slider->SetMaxValue(hp);
    slider->SetValue(hp);
  }
  return slider;
}

void ShowHealth(Component* slider, float hp) {
  if (auto* s = dynamic_cast<Slider*>(slider)) s->SetValue(hp);
}

}  // namespace rr
