/*
 * Registers the weapon-row record and ties its members to named fields.
 */
#include "garage/WeaponButton.h"

#include "platform/engine/FieldTraits.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiFieldTraits.h"

namespace rr {

void WeaponButton::Describe(TypeBuilder<WeaponButton>& t) {
  // orgColor is a field as well: a non-zero colour set through it is kept by the shop's refresh,
  // which captures the bar's own colour only while this one is zero.
  t.Field("content", &WeaponButton::content)
      .Field("buyButton", &WeaponButton::buyButton)
      .Field("repairButton", &WeaponButton::repairButton)
      .Field("detachButton", &WeaponButton::detachButton)
      .Field("price", &WeaponButton::price)
      .Field("repairPrice", &WeaponButton::repairPrice)
      .Field("name", &WeaponButton::name)
      .Field("hp", &WeaponButton::hp)
      .Field("orgColor", &WeaponButton::orgColor);
}
RR_REGISTER(WeaponButton)

}  // namespace rr
