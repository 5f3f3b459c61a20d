/*
 * Renders a JSON recipe into a mono buffer of samples. Text is parsed to JSON, Synthesize reads
 * the clip settings, and ReadVoice turns each voice into a list of timed notes. RenderNote then
 * adds every frequency of every note into one shared mix, which is crossfaded for loops, scaled
 * and clamped. Fields checks names, types and ranges on the way and throws RecipeError, which
 * SynthesizeClip turns into an error result. One noise generator runs through the whole clip, so
 * the order of the voices affects what noise voices sound like.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/engine/Json.h"

namespace rr {
namespace {

using nlohmann::json;

// Also the upper limit for a voice's start, a given tone duration and each envelope time.
constexpr double kMaxClipSeconds = 60.0;
constexpr int kRecipeFormat = 1;

/// Thrown inside this file only; turned into the result's error line.
struct RecipeError {
  // Slash-separated path to the offending value, such as /voices/2/gain; empty for the recipe as a
  // whole.
  std::string pointer;
  std::string message;
};

std::string TypeName(const json& j) {
  // Strings are quoted in full so that a misspelt choice or note name shows up in the message;
  // other kinds are only named.
  if (j.is_number()) return "a number";
  if (j.is_string()) return "the string " + j.dump();
  return std::string(j.is_object() ? "an object" : j.is_array() ? "an array" : j.type_name());
}

/// Reads the fields of one JSON object, rejecting unknown ones so that typos are reported.
class Fields {
 public:
  Fields(const json& object, std::string pointer, std::initializer_list<const char*> known)
      : object_(object), pointer_(std::move(pointer)) {
    if (!object_.is_object()) throw RecipeError{Where(""), "expected an object, got " + TypeName(object_)};
    for (const auto& item : object_.items()) {
      const std::string& key = item.key();  // a named local: clang 14 lambdas cannot capture a binding
      bool found = std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
      if (!found) {
        std::string list;
        for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + k;
        throw RecipeError{Where(key), "unknown field \"" + key + "\" (known fields: " + list + ")"};
      }
    }
  }

  bool Has(const char* key) const { return object_.contains(key); }
  const json& At(const char* key) const { return object_.at(key); }
  std::string Where(const std::string& key) const { return key.empty() ? pointer_ : pointer_ + "/" + key; }

  // A missing key yields the fallback as it is, without a range check; a fallback of nullopt makes
  // the field required. The range is [lo, hi], or (lo, hi] with openLow.
  double Number(const char* key, std::optional<double> fallback, double lo, double hi, bool openLow = false) const {
    if (!Has(key)) {
      if (fallback) return *fallback;
      throw RecipeError{Where(key), "missing required number"};
    }
    const json& v = At(key);
    if (!v.is_number()) throw RecipeError{Where(key), "expected a number, got " + TypeName(v)};
    double d = v.get<double>();
    // NaN would pass both comparisons, hence the separate test for finite values.
    if (!std::isfinite(d) || d > hi || (openLow ? d <= lo : d < lo)) {
      throw RecipeError{Where(key), "expected a number in " + std::string(openLow ? "(" : "[") + Fmt(lo) +
                                        ", " + Fmt(hi) + "], got " + v.dump()};
    }
    return d;
  }

  bool Bool(const char* key, bool fallback) const {
    if (!Has(key)) return fallback;
    if (!At(key).is_boolean()) throw RecipeError{Where(key), "expected true or false, got " + TypeName(At(key))};
    return At(key).get<bool>();
  }

  /// Index of the value among `choices`.
  int Choice(const char* key, std::initializer_list<const char*> choices, std::optional<int> fallback) const {
    std::string list;
    for (const char* c : choices) list += std::string(list.empty() ? "" : ", ") + c;
    if (!Has(key)) {
      if (fallback) return *fallback;
      throw RecipeError{Where(key), "missing required field, one of: " + list};
    }
    const json& v = At(key);
    int i = 0;
    for (const char* c : choices) {
      if (v.is_string() && v.get<std::string>() == c) return i;
      ++i;
    }
    throw RecipeError{Where(key), "expected one of " + list + "; got " + TypeName(v)};
  }

 private:
  static std::string Fmt(double d) {
    std::string s = json(d).dump();
    // Shortens 20000.0 to 20000 in range messages.
    if (s.size() > 2 && s.ends_with(".0")) s.resize(s.size() - 2);
    return s;
  }
  // Held by reference, so the JSON object must outlive this reader.
  const json& object_;
  std::string pointer_;
};

// ReadVoice casts an index from Choice to this type, so the order must match the names listed
// there. The same holds for Curve and ReadEnvelope.
enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class Curve { Linear, Exponential };

struct Envelope {
  // Times are in seconds. The defaults give full level during the gate and silence right after it.
  double attack = 0, decay = 0, sustain = 1, release = 0;
  Curve curve = Curve::Linear;

  // Falls from 1 to 0 as x goes 0..1; the exponential shape sounds like a natural decay.
  double Fall(double x) const {
    x = std::clamp(x, 0.0, 1.0);
    if (curve == Curve::Linear) return 1 - x;
    constexpr double k = 5.0;
    // Shifted and scaled so that it meets 1 and 0 exactly at the ends. Halfway it is about 0.076,
    // where the linear shape gives 0.5.
    return (std::exp(-k * x) - std::exp(-k)) / (1 - std::exp(-k));
  }
  // With attack 0.1, decay 0.2, sustain 0.5 and the linear curve, t = 0.2 is halfway through the
  // decay and gives 0.75. An attack or decay of 0 fails its test, so neither division sees a zero.
  double Held(double t) const {
    if (t < attack) return t / attack;
    t -= attack;
    if (t < decay) return sustain + (1 - sustain) * Fall(t / decay);
    return sustain;
  }
  /// Level at `t` seconds after the note started, held for `gate` seconds.
  double Level(double t, double gate) const {
    if (t < gate) return Held(t);
    if (release <= 0) return 0;
    // The release falls from the level reached at the gate, not from sustain: with attack 0.2 and
    // gate 0.1 it starts at 0.5, so there is no jump.
    return Held(gate) * Fall((t - gate) / release);
  }
  double Tail() const { return release; }
};

struct Note {
  // Seconds from the start of the clip, and seconds held before the release begins.
  double start = 0, gate = 0;
  std::vector<double> frequencies;  // empty for a rest
  double sweepRatio = 1;            // end frequency over start frequency
};

struct Voice {
  Wave wave = Wave::Sine;
  double frequency = 1, frequencyEnd = 1;
  bool exponentialSweep = true;
  // A lowpass of 0 means no filter; a recipe can only give values above 0.
  double gain = 1, duty = 0.5, lowpass = 0;
  double tremoloRate = 0, tremoloDepth = 0, vibratoRate = 0, vibratoDepth = 0;
  Envelope envelope;
  std::vector<Note> notes;  // one note for a plain tone
};

// Numbers out of range and names that NoteFrequency answers with -1 both fall through to the same
// error.
double FrequencyOf(const json& v, const std::string& where) {
  if (v.is_number()) {
    double f = v.get<double>();
    if (f > 0 && f <= 20000) return f;
  } else if (v.is_string()) {
    double f = NoteFrequency(v.get<std::string>());
    if (f > 0) return f;
  }
  throw RecipeError{where, "expected a note name such as \"C4\", \"F#3\" or \"Bb2\", or a frequency in Hz "
                           "(0, 20000], got " + TypeName(v)};
}

Envelope ReadEnvelope(const json& j, const std::string& pointer) {
  Fields f(j, pointer, {"attack", "decay", "sustain", "release", "curve"});
  Envelope e;
  e.attack = f.Number("attack", 0.0, 0, kMaxClipSeconds);
  e.decay = f.Number("decay", 0.0, 0, kMaxClipSeconds);
  e.sustain = f.Number("sustain", 1.0, 0, 1);
  e.release = f.Number("release", 0.0, 0, kMaxClipSeconds);
  e.curve = Curve(f.Choice("curve", {"linear", "exponential"}, 0));
  return e;
}

// Lays the notes end to end from start. At tempo 120 a beat lasts 0.5 s, so a one-beat note with
// gate 0.8 is held for 0.4 s and the next begins 0.5 s after it. A list of pitches becomes one
// note with several frequencies, a chord.
void ReadNotes(const Fields& f, double start, Voice& v) {
  const json& list = f.At("notes");
  if (!list.is_array() || list.empty()) {
    throw RecipeError{f.Where("notes"), "expected a non-empty array of {\"pitch\", \"beats\"}, got " + TypeName(list)};
  }
  if (!f.Has("tempo")) throw RecipeError{f.Where("tempo"), "missing: a voice with notes needs a tempo in beats per minute"};
  // The open lower bound refuses a tempo of 0, which would divide by zero.
  double secondsPerBeat = 60.0 / f.Number("tempo", std::nullopt, 0, 1000, true);
  // A fraction is cut off: 2.7 plays the list twice.
  int repeat = int(f.Number("repeat", 1.0, 1, 1000));
  double gate = f.Number("gate", 1.0, 0, 1, true);
  double t = start;
  for (int r = 0; r < repeat; ++r) {
    for (size_t i = 0; i < list.size(); ++i) {
      std::string pointer = f.Where("notes") + "/" + std::to_string(i);
      Fields n(list[i], pointer, {"pitch", "beats"});
      double length = n.Number("beats", std::nullopt, 0, 1000, true) * secondsPerBeat;
      // The sweep ratio keeps its default of 1, so notes in a sequence hold their pitch.
      Note note{t, length * gate, {}};
      if (!n.Has("pitch")) throw RecipeError{n.Where("pitch"), "missing: a note name, a frequency, a list of them, or \"rest\""};
      const json& p = n.At("pitch");
      if (p.is_array()) {
        for (size_t k = 0; k < p.size(); ++k) note.frequencies.push_back(FrequencyOf(p[k], n.Where("pitch") + "/" + std::to_string(k)));
      } else if (!(p.is_string() && p.get<std::string>() == "rest")) {
        note.frequencies.push_back(FrequencyOf(p, n.Where("pitch")));
      }
      v.notes.push_back(std::move(note));
      // Advances by the full length, not the gated one, and for rests too, so the rhythm holds
      // across repeats.
      t += length;
    }
  }
}

// Fills in a voice from its JSON. clipLength includes the crossfade tail. Either ReadNotes
// supplies the notes or a single tone is stored as one note, so the renderer has one case to
// handle.
Voice ReadVoice(const json& j, const std::string& pointer, double clipLength) {
  Fields f(j, pointer,
           {"wave", "frequency", "frequencyEnd", "sweep", "start", "duration", "gain", "duty", "envelope",
            "lowpass", "tremolo", "vibrato", "notes", "tempo", "repeat", "gate"});
  Voice v;
  v.wave = Wave(f.Choice("wave", {"sine", "square", "saw", "triangle", "noise"}, std::nullopt));
  double start = f.Number("start", 0.0, 0, kMaxClipSeconds);
  v.gain = f.Number("gain", 1.0, 0, 10);
  v.duty = f.Number("duty", 0.5, 0, 1, true);
  if (f.Has("lowpass")) v.lowpass = f.Number("lowpass", std::nullopt, 0, 20000, true);
  if (f.Has("envelope")) v.envelope = ReadEnvelope(f.At("envelope"), f.Where("envelope"));
  if (f.Has("tremolo")) {
    Fields t(f.At("tremolo"), f.Where("tremolo"), {"rate", "depth"});
    v.tremoloRate = t.Number("rate", std::nullopt, 0, 1000);
    v.tremoloDepth = t.Number("depth", std::nullopt, 0, 1);
  }
  if (f.Has("vibrato")) {
    Fields t(f.At("vibrato"), f.Where("vibrato"), {"rate", "depth"});
    v.vibratoRate = t.Number("rate", std::nullopt, 0, 1000);
    v.vibratoDepth = t.Number("depth", std::nullopt, 0, 24);
  }
  if (f.Has("notes")) {
    // Fields of the other mode are refused rather than ignored, so that a recipe cannot carry
    // settings without effect.
    for (const char* tone : {"frequency", "frequencyEnd", "sweep", "duration"}) {
      if (f.Has(tone)) throw RecipeError{f.Where(tone), "a voice plays either notes or one tone: remove \"" + std::string(tone) + "\" or \"notes\""};
    }
    ReadNotes(f, start, v);
    return v;
  }
  for (const char* seq : {"tempo", "repeat", "gate"}) {
    if (f.Has(seq)) throw RecipeError{f.Where(seq), "only a voice with \"notes\" takes \"" + std::string(seq) + "\""};
  }
  if (v.wave == Wave::Noise) {
    // It must still not be 0, because the sweep ratio below divides by it.
    v.frequency = 1;  // unused by noise
  } else {
    if (!f.Has("frequency")) throw RecipeError{f.Where("frequency"), "missing: a tone voice needs a frequency in Hz or a note name"};
    v.frequency = FrequencyOf(f.At("frequency"), f.Where("frequency"));
  }
  v.frequencyEnd = f.Has("frequencyEnd") ? FrequencyOf(f.At("frequencyEnd"), f.Where("frequencyEnd")) : v.frequency;
  v.exponentialSweep = f.Choice("sweep", {"exponential", "linear"}, 0) == 0;
  // By default a tone lasts to the end of the crossfade tail, so the loop seam has sound to blend:
  // clip 2 s, crossfade 0.05 and start 0.5 give 1.55 s. A start past the end gives 0, not a
  // negative length.
  double duration = f.Number("duration", std::max(0.0, clipLength - start), 0, kMaxClipSeconds);
  // The sweep is kept as a ratio: 440 to 880 Hz is stored as 2.
  v.notes.push_back(Note{start, duration, {v.frequency}, v.frequencyEnd / v.frequency});
  return v;
}

/// Deterministic white noise: the same recipe always gives the same clip.
struct Noise {
  // Must not be 0: the shifts and xors would keep it there and every sample would be -1. The
  // seed's lower limit of 1 sees to that.
  uint32_t state;
  float Next() {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    return float(state) / 2147483648.0f - 1.0f;
  }
};

float Oscillate(Wave wave, double phase, double duty, Noise& noise) {
  // Phase counts whole cycles, so its fraction is the place within the current one. At 0.25 the
  // sine is at its peak, the triangle crosses 0 and the saw is at -0.5.
  double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine: return float(std::sin(2 * std::numbers::pi * p));
    case Wave::Square: return p < duty ? 1.0f : -1.0f;
    case Wave::Saw: return float(2 * p - 1);
    case Wave::Triangle: return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::Noise: return noise.Next();
  }
  return 0;
}

// Adds one frequency of a note to the buffer without clearing it, so voices, chords and
// overlapping releases sum up. Phase and filter state start afresh on each call.
void RenderNote(const Voice& v, const Note& note, double frequency, Noise& noise, std::vector<float>& out) {
  const double rate = kAudioSampleRate;
  size_t first = size_t(std::llround(note.start * rate));
  double length = note.gate + v.envelope.Tail();
  size_t count = size_t(std::llround(length * rate));
  // Coefficient of a one-pole filter: a cutoff at a tenth of the sample rate gives about 0.47, and
  // 1 lets the signal through unchanged.
  double lowpassA = v.lowpass > 0 ? 1 - std::exp(-2 * std::numbers::pi * v.lowpass / rate) : 1;
  double phase = 0, filtered = 0;
  double endFrequency = frequency * note.sweepRatio;
  // Whatever reaches past the end of the buffer is dropped, so a note may start or ring on beyond
  // the clip.
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    double t = i / rate;
    // The sweep spans the gate and the release stays at the end frequency. A gate of 0 goes
    // straight to the end, avoiding a division by zero.
    double u = note.gate > 0 ? std::min(1.0, t / note.gate) : 1.0;
    // Halfway from 200 to 800 Hz the exponential sweep is at 400 Hz, an equal musical interval
    // from both ends, and the linear one at 500 Hz.
    double f = v.exponentialSweep ? frequency * std::pow(endFrequency / frequency, u)
                                  : frequency + (endFrequency - frequency) * u;
    // Depth is in semitones each way: 12 swings an octave up and an octave down.
    if (v.vibratoDepth > 0) f *= std::pow(2.0, v.vibratoDepth / 12 * std::sin(2 * std::numbers::pi * v.vibratoRate * t));
    double s = Oscillate(v.wave, phase, v.duty, noise);
    // Phase is accumulated rather than computed from f times t, so a changing frequency bends the
    // wave without jumps.
    phase += f / rate;
    filtered += lowpassA * (s - filtered);
    double level = v.envelope.Level(t, note.gate) * v.gain;
    // Starts at full level and dips by the depth: 0.5 swings between 1 and 0.5.
    if (v.tremoloDepth > 0) level *= 1 - v.tremoloDepth * 0.5 * (1 - std::cos(2 * std::numbers::pi * v.tremoloRate * t));
    out[first + i] += float(filtered * level);
  }
}

AudioClipResult Synthesize(const json& recipe, const std::string& name) {
  Fields f(recipe, "", {"format", "duration", "gain", "loop", "crossfade", "seed", "voices"});
  if (!f.Has("format")) throw RecipeError{"/format", "missing: recipes start with \"format\": 1"};
  // The integer test comes first because get<int> would cut 1.5 down to 1.
  if (!f.At("format").is_number_integer() || f.At("format").get<int>() != kRecipeFormat) {
    throw RecipeError{"/format", "unsupported format " + f.At("format").dump() + " (this build reads format 1)"};
  }
  double duration = f.Number("duration", std::nullopt, 0, kMaxClipSeconds, true);
  double gain = f.Number("gain", 1.0, 0, 10);
  bool loop = f.Bool("loop", false);
  // Without loop the crossfade is 0 and a given one is not read.
  double crossfade = loop ? f.Number("crossfade", 0.05, 0, duration / 2) : 0.0;
  Noise noise{uint32_t(f.Number("seed", 1.0, 1, 4294967295.0))};
  if (!f.Has("voices") || !f.At("voices").is_array() || f.At("voices").empty()) {
    throw RecipeError{"/voices", "expected a non-empty array of voices"};
  }
  const json& voices = f.At("voices");
  size_t length = size_t(std::llround(duration * kAudioSampleRate));
  size_t fade = size_t(std::llround(crossfade * kAudioSampleRate));
  // The extra samples hold the sound that runs on past the loop point.
  std::vector<float> mix(length + fade, 0.0f);
  for (size_t i = 0; i < voices.size(); ++i) {
    Voice v = ReadVoice(voices[i], "/voices/" + std::to_string(i), duration + crossfade);
    for (const Note& note : v.notes) {
      for (double freq : note.frequencies) RenderNote(v, note, freq, noise, mix);
    }
  }
  // Blend the tail past the end into the head: the last sample then flows into the first.
  for (size_t i = 0; i < fade; ++i) {
    float w = float(i) / float(fade);
    // At i = 0 this takes only the tail sample that follows the last one kept, so the seam is
    // continuous. With a fade of 100 samples, i = 25 mixes 25% head with 75% tail.
    mix[i] = mix[i] * w + mix[length + i] * (1 - w);
  }
  mix.resize(length);
  // Gain acts on the finished sum, and peaks beyond full scale are cut flat.
  for (float& s : mix) s = std::clamp(float(s * gain), -1.0f, 1.0f);
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples = std::move(mix);
  return {clip, {}};
}

}  // namespace

// Reads a capital letter, an optional # or b and an octave from -9 to 9; other text gives -1.
// Semitones count from C with A4 as number 69, so C4 is 60, about 261.6 Hz.
double NoteFrequency(std::string_view note) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  // The length check also makes note[1] readable below.
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return -1;
  int semitone = kSemitone[note[0] - 'A'];
  size_t i = 1;
  // The semitone may leave 0..11 here and the sum below absorbs it: Cb4 gives 59, the same as B3.
  if (note[i] == '#') ++semitone, ++i;
  else if (note[i] == 'b') --semitone, ++i;
  std::string_view octaveText = note.substr(i);
  if (octaveText.empty() || octaveText.size() > 2) return -1;
  bool negative = octaveText[0] == '-';
  if (negative) octaveText.remove_prefix(1);
  // Exactly one digit must be left after the sign, so "C10" is refused.
  if (octaveText.size() != 1 || octaveText[0] < '0' || octaveText[0] > '9') return -1;
  int octave = (octaveText[0] - '0') * (negative ? -1 : 1);
  int midi = 12 * (octave + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

AudioClipResult SynthesizeClip(const json& recipe, const std::string& name, const std::string& source) {
  try {
    return Synthesize(recipe, name);
  } catch (const RecipeError& e) {
    // Yields a line such as "source: /voices/0/gain: message" with a null clip.
    return {nullptr, source + ": " + (e.pointer.empty() ? std::string("(top level)") : e.pointer) + ": " + e.message};
  }
}

AudioClipResult SynthesizeClipFromText(std::string_view text, const std::string& name, const std::string& source) {
  json recipe;
  try {
    recipe = json::parse(text);
  } catch (const json::parse_error& e) {
    // The library's message carries an "[json.exception...]" prefix nobody needs to read.
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    return {nullptr, source + ": JSON syntax error: " + what};
  } catch (const json::exception&) {
    // A number too large for a double is out_of_range, not a syntax error.
    return {nullptr, source + ": a number is out of range; expected valid JSON with finite numbers"};
  }
  return SynthesizeClip(recipe, name, source);
}

}  // namespace rr
