#pragma once
// The synthesiser turns a JSON recipe (content/audio/<name>.json) into a mono clip at 44100 Hz.
//
// Recipe, format 1 (every field but "format", "duration" and "voices" optional):
//   { "format": 1, "duration": 0.4, "gain": 1, "loop": false, "crossfade": 0.05, "seed": 1,
//     "voices": [ {
//       "wave": "sine" | "square" | "saw" | "triangle" | "noise",
//       "frequency": 440, "frequencyEnd": 220, "sweep": "exponential" | "linear",
//       "start": 0, "duration": <rest of the clip>, "gain": 1, "duty": 0.5,
//       "envelope": { "attack": 0, "decay": 0, "sustain": 1, "release": 0,
//                     "curve": "linear" | "exponential" },
//       "lowpass": <cut-off Hz>, "tremolo": { "rate": Hz, "depth": 0..1 },
//       "vibrato": { "rate": Hz, "depth": semitones },
//       "notes": [ { "pitch": "C4" | 261.6 | ["C3", "E3", "G3"] | "rest", "beats": 1 } ],
//       "tempo": 120, "repeat": 1, "gate": 1 } ] }
// A voice either holds one tone ("frequency", swept toward "frequencyEnd" over its duration) or
// plays "notes" in sequence at "tempo" beats per minute, each note shaped by the envelope; the
// release tail follows the end of a note ("gate" = fraction of the note that is held).
// "loop": true makes the clip loop without a click: the voices run "crossfade" seconds past the end
// and that tail is blended into the start.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/audio/AudioClip.h"

namespace rr {

/// Makes a clip named `name` from a parsed recipe; errors name `source` (the file) and the JSON pointer.
AudioClipResult SynthesizeClip(const nlohmann::json& recipe, const std::string& name, const std::string& source);
/// Parses recipe text and synthesises it; a syntax error names `source` with line and column.
AudioClipResult SynthesizeClipFromText(std::string_view text, const std::string& name, const std::string& source);
/// Frequency in Hz of a note name such as "A4" (440), "C#3" or "Bb2"; negative when the name is not a note.
double NoteFrequency(std::string_view note);

}  // namespace rr
