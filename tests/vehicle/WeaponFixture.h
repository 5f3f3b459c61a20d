#pragma once
// A vehicle node armed in code inside the combat test level: weapon templates are detached
// nodes, mount points are children of the vehicle's "Body".
#include <memory>
#include <string>
#include <vector>

#include "combat/CombatFixture.h"
#include "vehicle/TQ_Weapon.h"
#include "vehicle/TQ_WeaponData.h"
#include "vehicle/TQ_Weapons.h"

namespace rr::test {

struct WeaponScene : CombatScene {
  std::shared_ptr<Node> spikes = Node::Make("Spikes");

  WeaponScene() {
    spikes->Add<TQ_Weapon>();
    auto bladeNode = Node::Make("Blade");
    bladeNode->SetParent(spikes.get(), false);
    auto tip = Node::Make("Tip");
    tip->SetParent(bladeNode.get(), false);
  }

  /// A record of the spikes template with `mounts` mount points.
  TQ_WeaponData Record(const std::string& name, int mounts) {
    TQ_WeaponData r;
    r.weaponName = name;
    r.weaponTemplate = spikes->Get<TQ_Weapon>();
    r.weaponLocation.resize(static_cast<size_t>(mounts));
    return r;
  }

  /// A vehicle node named `name` carrying a weapon set of `records`; mount point i of a record
  /// sits at x = i under "Body". Created (and so spawned) when this returns.
  TQ_Weapons& Vehicle(const std::string& name, std::vector<TQ_WeaponData> records) {
    Node& v = engine.CreateNode(name);
    v.SetActive(false);
    Node& body = engine.CreateNode("Body", &v);
    v.Add<TQ_PlayerManager>();
    TQ_Weapons& set = v.Add<TQ_Weapons>();
    for (TQ_WeaponData& r : records)
      for (size_t i = 0; i < r.weaponLocation.size(); ++i) {
        Node& at = engine.CreateNode(r.weaponName + "Mount" + std::to_string(i), &body);
        at.SetLocalPosition({static_cast<float>(i), 1.0f, 2.0f});
        at.SetLocalScale({2.0f, 2.0f, 2.0f});
        r.weaponLocation[i].location = &at;
        r.weaponLocation[i].parent = &body;
      }
    set.weapons = std::move(records);
    v.SetActive(true);
    return set;
  }

  static std::vector<bool> Shown(const TQ_WeaponData& r) {
    std::vector<bool> out;
    for (auto& w : r.spawnedWeapons) out.push_back(w.Get() && w.Get()->GetNode().ActiveSelf());
    return out;
  }
};

}  // namespace rr::test
