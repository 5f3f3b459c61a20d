#pragma once
// The small value types of the advertising layer: what a load is asked with, why something
// failed, what a watched rewarded advert gives, and how initialising went.
#include <string>

namespace rr {

/// The two kinds of full-screen advert.
enum class AdKind { Interstitial, Rewarded };

/// Whether units fill as authored, or always, or never (the command line's --ad-fill).
enum class AdFill { AsAuthored, Always, Never };

/// What a load asks for. The house network serves no targeting, so a request carries nothing.
struct AdRequest {};

/// Why a load or a show failed.
struct AdError {
  int code = 0;         ///< one of the kAdError… numbers
  std::string message;  ///< what happened, in words
};

/// Error codes of AdError.
inline constexpr int kAdErrorNoFill = 3;        ///< the unit had no advert this time
inline constexpr int kAdErrorNetwork = 2;       ///< the unit's authored failure (a network error)
inline constexpr int kAdErrorBadUnit = 1;       ///< no such unit, or a unit of the other kind
inline constexpr int kAdErrorNotReady = 4;      ///< shown before it loaded, or spent
inline constexpr int kAdErrorHeldBack = 5;      ///< the frequency rule or a running wave held it back

/// What a rewarded advert gives once watched to the end.
struct AdReward {
  std::string type;     ///< what kind of reward
  double amount = 0.0;  ///< how much of it
};

/// How initialising went (the house network always comes up).
struct AdInitStatus {
  bool ready = false;        ///< true once adverts can be requested
  std::string description;   ///< a line for the log
};

/// The kind's name as content and logs write it: "interstitial" or "rewarded".
const char* AdKindName(AdKind kind);

}  // namespace rr
