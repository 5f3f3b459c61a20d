#pragma once
// The house-ad network's authored set-up, content/ads/network.json:
//   {"format": 1,
//    "firstInterstitialAfter": 120,   seconds of a run before the first interstitial fills or shows
//    "interstitialGap": 90,           seconds from one interstitial's close to the next one
//    "closeButtonDelay": 3,           seconds before an interstitial's close button shows
//    "rewardedLength": 15,            seconds a rewarded advert counts down before it can close
//    "reward": {"type": "support", "amount": 1},
//    "templates": {"interstitial": "AdInterstitial", "rewarded": "AdRewarded"},
//    "units": [{"id": "…", "kind": "interstitial" | "rewarded", "fill": 0.8 (chance a load fills),
//               "latency": 0.6 (seconds a load takes), "failure": "No fill" (the failure's
//               message; "Network error…" gives the network error code), "creatives": ["…"]}],
//    "creatives": [{"name": "…", "model": template drawn in the advert, "headline", "body",
//                   "action", "accent": "#rrggbb", "modelScale": 1, "modelYaw": 30,
//                   "attachments": [{"model": template, "at": "node/path/in/the/model"}]}]}
// Every key but "format", "units" and "creatives" may be left out.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ads/AdTypes.h"

namespace rr {

/// One ad unit: what it serves and how it behaves.
struct AdUnit {
  std::string id;                       ///< the ad-unit id adverts are made for
  AdKind kind = AdKind::Interstitial;   ///< what it serves
  float fill = 1.0f;                    ///< chance, 0 to 1, that a load fills
  float latency = 0.5f;                 ///< seconds (real time) a load takes
  std::string failure = "No fill";      ///< message of a load that does not fill
  std::vector<std::string> creatives;   ///< what it shows, in turn
};

/// A second model drawn on the first, at one of its nodes (a weapon at its mount point).
struct AdAttachment {
  std::string model;  ///< template
  std::string at;     ///< path of a node of the main model
};

/// One house advert: the game's own content, promoted.
struct AdCreative {
  std::string name;                     ///< its name in units' lists
  std::string model;                    ///< template whose meshes are drawn on the advert's stage
  std::string headline;                 ///< the big line
  std::string body;                     ///< a sentence under it
  std::string action;                   ///< the call to action
  glm::vec3 accent{0.85f, 0.35f, 0.16f};///< colour of the bands and the action
  float modelScale = 1.0f;              ///< scale of the model on the stage
  float modelYaw = 30.0f;               ///< starting turn of the model, degrees
  std::vector<AdAttachment> attachments;///< drawn on the model
};

/// The whole set-up.
struct AdNetworkConfig {
  float firstInterstitialAfter = 120.0f;  ///< seconds of a run with no interstitial
  float interstitialGap = 90.0f;          ///< seconds between interstitials
  float closeButtonDelay = 3.0f;          ///< seconds before an interstitial can close
  float rewardedLength = 15.0f;           ///< seconds a rewarded advert counts down
  AdReward reward{"support", 1.0};        ///< what a watched rewarded advert reports
  std::string interstitialTemplate = "AdInterstitial";  ///< template of the interstitial overlay
  std::string rewardedTemplate = "AdRewarded";          ///< template of the rewarded overlay
  std::vector<AdUnit> units;              ///< the ad units
  std::vector<AdCreative> creatives;      ///< the house adverts

  /// The unit with this id, or null.
  const AdUnit* Unit(const std::string& id) const;
  /// The creative with this name, or null.
  const AdCreative* Creative(const std::string& name) const;

  /// Parses the file's text; on a problem returns nothing and sets `error` to
  /// "FILE: /json/pointer: what was expected".
  static std::optional<AdNetworkConfig> Parse(const std::string& text, const std::string& file, std::string& error);
  /// Reads content/ads/network.json of the content directory; a missing or broken file writes
  /// one error line and gives a network with no units (every load then fails, the game goes on).
  static AdNetworkConfig LoadFromContent();
};

}  // namespace rr
