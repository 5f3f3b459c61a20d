/*
 * Sets the panel's visibility from a flag that lasts for the whole run. Enabled reads the flag
 * just once, so SetAllowed must run before the garage's component is enabled.
 */
#include "garage/GarageDeveloperPanel.h"

#include "platform/engine/Node.h"

namespace rr {

namespace {
bool allowedInThisRun = false;
}

void GarageDeveloperPanel::Describe(TypeBuilder<GarageDeveloperPanel>& t) {
  t.Field("panel", &GarageDeveloperPanel::panel);
}
RR_REGISTER(GarageDeveloperPanel)

void GarageDeveloperPanel::SetAllowed(bool allowed) { allowedInThisRun = allowed; }
bool GarageDeveloperPanel::Allowed() { return allowedInThisRun; }

void GarageDeveloperPanel::Enabled() {
  if (Node* n = panel.Get()) n->SetActive(allowedInThisRun);
}

}  // namespace rr
