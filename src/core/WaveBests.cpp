/*
 * Keeps a best time and a best score per wave in the preferences, each under a key built from the
 * wave's stem. Reads turn an absent or unusable entry into a negative number. Recording and the
 * briefing text both go through those reads, so a damaged entry is simply replaced by the next
 * valid result.
 */
#include "core/WaveBests.h"

#include <cmath>
#include <cstdio>

#include "core/DailyWave.h"
#include "core/TQ_API.h"
#include "platform/prefs/Prefs.h"

namespace rr {

namespace {
std::string TimeKey(const std::string& stem) { return stem + "BestTime"; }
std::string PointsKey(const std::string& stem) { return stem + "BestPoints"; }
}  // namespace

std::string WaveBests::Stem(int index) { return "Wave" + std::to_string(index); }

std::string WaveBests::CurrentStem() { return DailyWave::Active() ? DailyWave::kStem : Stem(TQ_API::GetLatestWave()); }

float WaveBests::BestTime(const std::string& stem) {
  const std::string key = TimeKey(stem);
  if (!Prefs::HasKey(key)) return -1.0f;
  const float t = Prefs::GetFloat(key, -1.0f);
  // A hand-edited or damaged value reads as no best rather than as an unbeatable one.
  return std::isfinite(t) && t > 0.0f ? t : -1.0f;
}

int WaveBests::BestPoints(const std::string& stem) {
  const std::string key = PointsKey(stem);
  if (!Prefs::HasKey(key)) return -1;
  const int p = Prefs::GetInt(key, -1);
  return p >= 0 ? p : -1;
}

WaveBests::Outcome WaveBests::Record(const std::string& stem, bool success, float seconds, int points) {
  Outcome out;
  if (success && std::isfinite(seconds) && seconds > 0.0f) {
    const float best = BestTime(stem);
    // A negative best means none is stored, so the first win sets one; an equal time leaves the
    // old record standing.
    if (best < 0.0f || seconds < best) out.newTime = Prefs::SetFloat(TimeKey(stem), seconds);
  }
  // With nothing stored the best reads -1, so even a first run of 0 points is a record.
  if (points >= 0 && points > BestPoints(stem)) out.newPoints = Prefs::SetInt(PointsKey(stem), points);
  return out;
}

std::string WaveBests::Clock(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  // Rounded to tenths before splitting, so the carry reaches the minutes: 59.96 s becomes 600
  // tenths and prints 1:00.0, not 0:60.0.
  const int tenths = static_cast<int>(std::lround(seconds * 10.0f));
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d.%d", tenths / 600, (tenths / 10) % 60, tenths % 10);
  return text;
}

std::string WaveBests::Summary(const std::string& stem) {
  const float time = BestTime(stem);
  const int points = BestPoints(stem);
  if (points < 0 && time < 0.0f) return "Your best\nnot played yet";
  std::string line = "Your best\n";
  line += time < 0.0f ? std::string("not won yet") : Clock(time);
  if (points >= 0) line += "\n" + std::to_string(points) + " points";
  return line;
}

}  // namespace rr
