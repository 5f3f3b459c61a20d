/*
 * Stores group levels in decibels in the shared audio state and turns them into linear gains on
 * request. The named parameters are a small table over the same levels, so setting by name and
 * setting by group end in SetGroupLevel. A change of level refreshes the live sources, which lets
 * sounds that are already playing follow it.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/audio/AudioSystemState.h"
#include "platform/engine/Log.h"

namespace rr {
namespace {

constexpr float kSilentDb = -80.0f;
constexpr float kLoudestDb = 20.0f;

struct Parameter {
  std::string_view name;
  MixerGroup group;
};
constexpr Parameter kParameters[] = {
    {"masterVolume", MixerGroup::Master}, {"musicVolume", MixerGroup::Music}, {"sfxVolume", MixerGroup::Effects}};

const Parameter* FindParameter(std::string_view name) {
  for (const Parameter& p : kParameters) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// The enum value is the index into groupDb, which has three entries, so a new group needs a larger
// array there.
float& Level(MixerGroup g) { return audio_detail::State().groupDb[int(g)]; }

}  // namespace

float DecibelsToGain(float decibels) {
  // The floor gives true zero, where the formula would still yield 0.0001 at -80 dB.
  if (decibels <= kSilentDb) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

bool Mixer::SetParameter(std::string_view name, float decibels) {
  const Parameter* p = FindParameter(name);
  if (!p) {
    Log::Error("Mixer has no parameter \"" + std::string(name) +
               "\"; its parameters are masterVolume, musicVolume and sfxVolume");
    return false;
  }
  SetGroupLevel(p->group, decibels);
  return true;
}

std::optional<float> Mixer::GetParameter(std::string_view name) {
  const Parameter* p = FindParameter(name);
  if (!p) return std::nullopt;
  return Level(p->group);
}

std::vector<std::string_view> Mixer::ParameterNames() {
  std::vector<std::string_view> names;
  for (const Parameter& p : kParameters) names.push_back(p.name);
  return names;
}

void Mixer::SetGroupLevel(MixerGroup group, float decibels) {
  // NaN is caught first because clamp would let it through. A level of -200 is stored as -80,
  // which DecibelsToGain treats as silence.
  Level(group) = std::isnan(decibels) ? 0.0f : std::clamp(decibels, kSilentDb, kLoudestDb);
  audio_detail::RefreshAll();
}

float Mixer::GroupLevel(MixerGroup group) { return Level(group); }

float Mixer::GroupGain(MixerGroup group) {
  float g = DecibelsToGain(Level(group));
  // Master is not multiplied by itself. With music at -20 dB and master at -20 dB, music gets 0.1
  // x 0.1 = 0.01.
  return group == MixerGroup::Master ? g : g * DecibelsToGain(Level(MixerGroup::Master));
}

std::optional<MixerGroup> Mixer::GroupByName(std::string_view name) {
  std::string n;
  // tolower is undefined for negative values, hence the cast to unsigned char.
  for (char c : name) n.push_back(char(std::tolower(static_cast<unsigned char>(c))));
  if (n == "master") return MixerGroup::Master;
  if (n == "music") return MixerGroup::Music;
  if (n == "effects" || n == "sfx") return MixerGroup::Effects;
  return std::nullopt;
}

std::string_view Mixer::GroupName(MixerGroup group) {
  switch (group) {
    case MixerGroup::Master: return "master";
    case MixerGroup::Music: return "music";
    case MixerGroup::Effects: return "effects";
  }
  return "master";
}

void Mixer::Reset() {
  for (float& db : audio_detail::State().groupDb) db = 0;
  // One refresh after all levels are reset, rather than one per group.
  audio_detail::RefreshAll();
}

}  // namespace rr
