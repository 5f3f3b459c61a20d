#pragma once
// The mixer: three groups, each with a level in decibels exposed as a named parameter.
//   "masterVolume" -> master (every source), "musicVolume" -> music, "sfxVolume" -> effects.
// A source plays at volume x gain(its group) x gain(master); gain = 10^(dB/20), -80 dB and below
// are silent. Levels are clamped to [-80, 20] dB.
#include <optional>
#include <string_view>
#include <vector>

namespace rr {

/// Output group of a source.
enum class MixerGroup { Master, Music, Effects };

/// The one mixer of the game (static: there is a single output).
class Mixer {
 public:
  /// Sets an exposed parameter in decibels; false (and an error line listing the names) if unknown.
  static bool SetParameter(std::string_view name, float decibels);
  /// The parameter's value in decibels, or nothing if the mixer has no such parameter.
  static std::optional<float> GetParameter(std::string_view name);
  /// The names of the exposed parameters.
  static std::vector<std::string_view> ParameterNames();
  /// Sets a group's level in decibels directly.
  static void SetGroupLevel(MixerGroup group, float decibels);
  /// A group's level in decibels.
  static float GroupLevel(MixerGroup group);
  /// Linear gain a source of this group gets from the mixer (its group times master).
  static float GroupGain(MixerGroup group);
  /// The group of a name: "master", "music", "effects" or "sfx" (any case); nothing if unknown.
  static std::optional<MixerGroup> GroupByName(std::string_view name);
  /// The canonical lower-case name of a group.
  static std::string_view GroupName(MixerGroup group);
  /// Every group back to 0 dB.
  static void Reset();
};

/// Linear gain of a level in decibels (10^(dB/20); 0 at -80 dB and below).
float DecibelsToGain(float decibels);

}  // namespace rr
