#pragma once
// The wave list: one data asset for the whole game. A wave's index in the list is its identity
// (progress keys, wave buttons); players see index + 1.
#include <string>
#include <vector>

#include "core/TQ_WaveUnit.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Asset.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// The wave list (data asset "TQ_Waves").
class TQ_Waves : public Asset {
  RR_TYPE(TQ_Waves)
 public:
  static constexpr const char* kResourceName = "TQ_Waves";

  /// One wave: its roster, the level scene that plays it, its bonus and its music.
  struct Wave {
    RR_RECORD(Wave)
    std::vector<TQ_WaveUnit> waveUnit;  ///< roster, spawned in list order
    std::string scene;                  ///< authoring note of the level scene; nothing reads it
    std::string sceneName;              ///< name of the level scene loaded to play the wave
    int waveCompletedPoints = 0;        ///< coins added when the wave is finished with success
    AudioClipPtr soundtrack;            ///< music while this is the current wave
  };

  std::vector<Wave> wave;  ///< the waves in order

  /// The wave list, loaded on first use; null while it is missing or of another class.
  static TQ_Waves* Instance();
};

}  // namespace rr
