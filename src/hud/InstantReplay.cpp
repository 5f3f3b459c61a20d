/*
 * Play opens the controls only once ReplaySystem has accepted the start, so a refusal puts nothing
 * over the result panel.
 */
#include "hud/InstantReplay.h"

#include "hud/ReplayControls.h"
#include "platform/tools/ReplaySystem.h"

namespace rr {

void InstantReplay::Describe(TypeBuilder<InstantReplay>& t) { t.Operation("Play", &InstantReplay::Play); }
RR_REGISTER(InstantReplay)

void InstantReplay::Play() {
  ReplaySystem* replay = ReplaySystem::Find();
  if (!replay || replay->Replaying()) return;
  if (replay->Start()) ReplayControls::Open(*replay);
}

}  // namespace rr
