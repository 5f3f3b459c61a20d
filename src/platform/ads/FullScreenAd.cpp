/*
 * Loading and showing hold no logic here: each passes the object itself to the current AdNetwork.
 */
#include "platform/ads/FullScreenAd.h"

#include "platform/ads/AdNetwork.h"

namespace rr {

const char* AdKindName(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded"; }

FullScreenAd::FullScreenAd(AdKind kind, std::string adUnitId) : kind(kind), adUnitId(std::move(adUnitId)) {}

FullScreenAd::~FullScreenAd() {
  // Existing can give null, and then there is nothing to tell.
  if (AdNetwork* n = AdNetwork::Existing()) n->Released(*this);
}

void FullScreenAd::Load(const AdRequest&) { AdNetwork::Current().Load(*this); }

void FullScreenAd::Show() { AdNetwork::Current().Show(*this); }

}  // namespace rr
