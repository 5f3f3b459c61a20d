/*
 * Passes start-up, with its callback, straight to the current AdNetwork.
 */
#include "platform/ads/Ads.h"

#include "platform/ads/AdNetwork.h"

namespace rr {

void Ads::Initialise(std::function<void(const AdInitStatus&)> done) { AdNetwork::Current().Initialise(std::move(done)); }

}  // namespace rr
