#pragma once
// A play script: what a player does, one step a line, run in game frames (PlayScriptSystem runs
// it). The steps of one frame run in order until a step that waits; the rest runs in the frame
// that wait ends in. Blank lines and text from a `#` outside quotes to the end of the line are
// ignored. A text with spaces goes in double quotes ("Demo spawned 1", \" and \\ inside).
//
//   press KEY            KEY: a key code label (Space, A, UpArrow, Mouse0, Joystick1Button2), a
//   release KEY          code number 0..509, or a named input of input/axes.json ("Submit": its
//   hold KEY FRAMES      first key). hold = press, wait FRAMES frames, release.
//   drive THROTTLE BRAKE STEER   the driving controller: throttle 0..1, brake 0..1, steer -1..1,
//                        held until the next drive (drive 0 0 0 lets go)
//   axis AXIS VALUE [JOYSTICK]   a controller axis (LeftX LeftY RightX RightY LeftTrigger
//                        RightTrigger, -1..1) of joystick 1..8 (default 1)
//   pointer X Y          moves the mouse to window pixels
//   scroll STEPS         turns the mouse wheel
//   touch down ID X Y | touch move ID X Y | touch up ID    a finger
//   click TARGET         mouse press on a UI control, release in the next frame
//   tap TARGET           the same with a finger
//   slider TARGET VALUE  sets a slider as a drag would (its value-changed listeners run)
//                        TARGET: a node path ("Menu/Panel/Start") or label:"Start" (the control
//                        whose text label reads so)
//   wait N | wait Ns     lets N frames (or N seconds of unscaled game time) pass
//   wait until TEXT [N | Ns]     until a log line containing TEXT is written; after N frames
//                        (default 600) or N seconds the run fails
//   expect TEXT          a log line containing TEXT was written since the previous expect
//   dump FILE            writes the scenes as JSON (SceneDump.h), as they stand at this point
//   screenshot FILE      writes the next drawn picture as a PNG (in the window; headless: skipped)
//   quit                 ends the run after this frame
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputConfig.h"

namespace rr {

/// One step of a play script.
struct PlayStep {
  /// What the step does.
  enum class Kind {
    Press, Release, Axis, Pointer, Scroll, TouchDown, TouchMove, TouchUp,
    Click, Tap, Slider, WaitFrames, WaitSeconds, WaitLog, Expect, Dump, Screenshot, Background, Quit
  };
  Kind kind = Kind::Quit;        ///< what it does
  int line = 0;                  ///< 1-based line of the script it came from
  std::string source;            ///< that line's text, trimmed (for messages)
  int code = 0;                  ///< Press, Release: key code
  GamepadAxis axis = GamepadAxis::LeftX;  ///< Axis
  int joystick = 1;              ///< Axis: 1..8
  int id = 0;                    ///< Touch*: finger id
  float x = 0.0f, y = 0.0f;      ///< Pointer, Touch*: pixels; Axis, Scroll, Slider: value in x
  long frames = 0;               ///< WaitFrames; WaitLog: limit in frames (0 with a limit in seconds)
  double seconds = 0.0;          ///< WaitSeconds; WaitLog: limit in seconds
  std::string text;              ///< WaitLog, Expect: text; Dump, Screenshot: file; Click, Tap, Slider: target
  bool byLabel = false;          ///< Click, Tap, Slider: the target is a label text, not a path
};

/// A parsed play script.
class PlayScript {
 public:
  /// Frames a `wait until` waits at most when the line gives no limit.
  static constexpr long kDefaultWaitFrames = 600;

  /// Parses a script's text; named inputs resolve through `inputs`. On a bad line returns
  /// nullopt and sets `error` to "NAME:LINE: what is wrong; what was expected".
  static std::optional<PlayScript> Parse(const std::string& text, const std::string& name,
                                         const InputConfig& inputs, std::string& error);
  /// Reads and parses a file (error as for Parse, or that the file cannot be read).
  static std::optional<PlayScript> Load(const std::string& path, const InputConfig& inputs,
                                        std::string& error);

  /// The script's name in messages (its file name).
  const std::string& Name() const { return name_; }
  /// The steps in order (hold and drive become several steps of the same line).
  const std::vector<PlayStep>& Steps() const { return steps_; }

 private:
  std::string name_;
  std::vector<PlayStep> steps_;
};

/// The axis name a script writes ("LeftTrigger").
const char* GamepadAxisName(GamepadAxis axis);
/// A float written so that it reads back as exactly the same float.
std::string ExactFloat(float value);

}  // namespace rr
