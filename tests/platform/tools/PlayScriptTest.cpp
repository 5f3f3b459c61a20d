/*
 * Checks how the text of a play script becomes a list of steps, and what is reported when it
 * cannot. A small input configuration stands behind all the parsing, because key names in a script
 * may also be named inputs. One test goes through a script with every form of step and checks the
 * fields of each result; another feeds in bad lines one at a time and checks the line number and
 * wording of the error. The rest cover line breaks in quoted text, files that cannot be read, and
 * numbers that must survive being written and read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/tools/PlayScript.h"

namespace rr::test {
namespace {

// Submit has two keys, so a test can tell that the first one is pressed. Throttle has only a
// controller axis, which makes pressing it an error.
InputConfig Inputs() {
  InputConfig c;
  NamedInputConfig submit;
  submit.name = "Submit";
  submit.positive = {13, 32};
  NamedInputConfig throttle;
  throttle.name = "Throttle";
  throttle.gamepadAxis = GamepadAxis::RightTrigger;
  c.inputs = {submit, throttle};
  return c;
}

// A script that does not parse gives an empty list, so the size check in the calling test stops it
// before any step is read.
std::vector<PlayStep> Steps(const std::string& text) {
  std::string error;
  auto script = PlayScript::Parse(text, "t.play", Inputs(), error);
  EXPECT_TRUE(script) << error;
  return script ? script->Steps() : std::vector<PlayStep>{};
}

using K = PlayStep::Kind;

TEST(PlayScriptParse, EachStepBecomesWhatItSays) {
  auto s = Steps(
      "# a comment line\n"
      "\n"
      "press Space   # trailing comment\n"
      "release 97\n"
      "press Submit\n"
      "hold UpArrow 30\n"
      "drive 0.75 0 -0.5\n"
      "axis LeftY 1 3\n"
      "pointer 10.5 20\n"
      "touch down 4 100 200\n"
      "touch up 4\n"
      "click Menu/Start\n"
      "tap label:\"Play again\"\n"
      "slider Settings/Volume 0.25\n"
      "wait 5\n"
      "wait 1.5s\n"
      "wait until \"Demo spawned 1\"\n"
      "wait until ready 90\n"
      "wait until \"a \\\"quoted\\\" word\" 2s\n"
      "expect \"# not a comment\"\n"
      "dump out.json\n"
      "screenshot shot.png\n"
      "quit\n");
  // There are 21 lines with steps. Hold and drive each become three steps, which adds two apiece:
  // 21 + 2 + 2 = 25. All indexes below depend on this.
  ASSERT_EQ(s.size(), 25u);
  EXPECT_EQ(s[0].kind, K::Press);
  EXPECT_EQ(s[0].code, 32);
  EXPECT_EQ(s[0].line, 3);
  // The source keeps the line as written, trailing comment included, so that messages can quote
  // it.
  EXPECT_EQ(s[0].source, "press Space   # trailing comment");
  EXPECT_EQ(s[1].kind, K::Release);
  EXPECT_EQ(s[1].code, 97);
  EXPECT_EQ(s[2].code, 13) << "a named input presses its first key";
  // hold = press, wait, release, all on line 6.
  EXPECT_EQ(s[3].kind, K::Press);
  EXPECT_EQ(s[4].kind, K::WaitFrames);
  EXPECT_EQ(s[4].frames, 30);
  EXPECT_EQ(s[5].kind, K::Release);
  EXPECT_EQ(s[5].line, 6);
  // drive = the three controller axes.
  EXPECT_EQ(s[6].axis, GamepadAxis::RightTrigger);
  EXPECT_FLOAT_EQ(s[6].x, 0.75f);
  EXPECT_EQ(s[7].axis, GamepadAxis::LeftTrigger);
  EXPECT_EQ(s[8].axis, GamepadAxis::LeftX);
  EXPECT_FLOAT_EQ(s[8].x, -0.5f);
  EXPECT_EQ(s[9].axis, GamepadAxis::LeftY);
  // The optional last word of an axis step picks the joystick.
  EXPECT_EQ(s[9].joystick, 3);
  EXPECT_EQ(s[10].kind, K::Pointer);
  EXPECT_FLOAT_EQ(s[10].x, 10.5f);
  EXPECT_EQ(s[11].kind, K::TouchDown);
  EXPECT_EQ(s[11].id, 4);
  EXPECT_FLOAT_EQ(s[11].y, 200.0f);
  EXPECT_EQ(s[12].kind, K::TouchUp);
  EXPECT_EQ(s[13].kind, K::Click);
  EXPECT_EQ(s[13].text, "Menu/Start");
  // A plain name is a path to the control; only the label: form searches by caption.
  EXPECT_FALSE(s[13].byLabel);
  EXPECT_EQ(s[14].kind, K::Tap);
  EXPECT_EQ(s[14].text, "Play again");
  EXPECT_TRUE(s[14].byLabel);
  EXPECT_EQ(s[15].kind, K::Slider);
  EXPECT_FLOAT_EQ(s[15].x, 0.25f);
  EXPECT_EQ(s[16].kind, K::WaitFrames);
  EXPECT_EQ(s[17].kind, K::WaitSeconds);
  EXPECT_DOUBLE_EQ(s[17].seconds, 1.5);
  EXPECT_EQ(s[18].kind, K::WaitLog);
  EXPECT_EQ(s[18].text, "Demo spawned 1");
  // Without a limit of its own, a wait for a log line gets the default number of frames, so it
  // cannot wait forever.
  EXPECT_EQ(s[18].frames, PlayScript::kDefaultWaitFrames);
  EXPECT_EQ(s[19].frames, 90);
  EXPECT_EQ(s[20].text, "a \"quoted\" word");
  // A limit given in seconds leaves the frame count at zero; the two kinds of limit are not
  // combined.
  EXPECT_EQ(s[20].frames, 0);
  EXPECT_DOUBLE_EQ(s[20].seconds, 2.0);
  EXPECT_EQ(s[21].kind, K::Expect);
  EXPECT_EQ(s[21].text, "# not a comment");
  EXPECT_EQ(s[22].kind, K::Dump);
  EXPECT_EQ(s[22].text, "out.json");
  EXPECT_EQ(s[23].kind, K::Screenshot);
  EXPECT_EQ(s[23].text, "shot.png");
  EXPECT_EQ(s[24].kind, K::Quit);
}

// The garage's PLAY and BUY FOR captions run over two lines; \n names the break.
TEST(PlayScriptParse, AQuotedTextTakesLineBreaks) {
  // C++ takes one level of backslashes first. The script itself therefore has \n in the label,
  // which becomes a line break, and \\n in the expect, which becomes a backslash followed by n.
  auto s = Steps("click label:\"Play\\nWave 1\"\nexpect \"a\\\\n\"\n");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].text, "Play\nWave 1");
  EXPECT_TRUE(s[0].byLabel);
  EXPECT_EQ(s[1].text, "a\\n") << "an escaped backslash before n stays a backslash";
}

TEST(PlayScriptParse, ABadLineNamesItsLineAndWhatWasExpected) {
  // The second field is a fragment of the message, enough to show which rule refused the line
  // without fixing the full wording.
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"jump", "unknown step 'jump'"},
      {"press Nope", "unknown key or named input 'Nope'"},
      {"press Throttle", "has no key to press; use drive or axis"},
      {"press", "too few words; expected: press KEY"},
      {"hold Space", "expected: hold KEY FRAMES"},
      {"hold Space 0", "whole number of frames >= 1"},
      {"drive 2 0 0", "throttle 2 is out of range; expected 0 to 1"},
      {"drive 0.5 0 fast", "expected a number for the steer"},
      {"axis Sideways 1", "unknown axis 'Sideways'"},
      {"axis LeftX 0.5 9", "joystick number 1..8"},
      {"wait soon", "expected a number of frames (30), seconds (1.5s)"},
      {"wait -3", "expected a number of frames"},
      {"wait until", "too few words"},
      {"wait until Demo spawned 1", "put a text with spaces in double quotes"},
      {"wait until \"x\" never", "time limit in frames (300) or seconds (5s)"},
      {"expect Demo spawned", "put a text with spaces in double quotes"},
      {"expect \"open", "quoted text is not closed"},
      {"touch sideways 1", "unknown touch 'sideways'"},
      {"touch down 1 5", "expected: touch down ID X Y"},
      {"click label:", "naming a UI control"},
      {"quit now", "too many words; expected: quit"},
      {"\"press\" Space", "starts with a step name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    // The bad line stands third, after a good step and a blank line, with another good step behind
    // it. One bad line must reject the whole script, not just be skipped.
    auto script = PlayScript::Parse(std::string("wait 1\n\n") + c.line + "\nquit\n", "bad.play", Inputs(), error);
    EXPECT_FALSE(script);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(error.rfind("bad.play:3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(PlayScriptParse, AMissingFileSaysSo) {
  std::string error;
  // The same error string is passed to each call and compared in full, so a message must replace
  // the previous one and not be added to it.
  EXPECT_FALSE(PlayScript::Load("/nonexistent/dir/x.play", Inputs(), error));
  EXPECT_EQ(error, "cannot read the play script '/nonexistent/dir/x.play'");
  // A directory or an endless device is one clear error too, read no further than the cap.
  std::string dir = std::filesystem::temp_directory_path().string();
  EXPECT_FALSE(PlayScript::Load(dir, Inputs(), error));
  EXPECT_EQ(error, "cannot read the play script '" + dir + "': is a directory; expected a file");
  // This device never reaches an end and has no useful size to ask for, so only a limit on the
  // bytes actually read can stop the load.
  EXPECT_FALSE(PlayScript::Load("/dev/zero", Inputs(), error));
  EXPECT_EQ(error, "cannot read the play script '/dev/zero': larger than 16 MB; expected a text file");
}

TEST(PlayScriptParse, FloatsAreWrittenToReadBackExactly) {
  // A third has no exact decimal form, and 123456.789f needs more than six digits: with six it
  // would read back as 123457.
  for (float v : {0.1f, -0.25f, 1.0f / 3.0f, 123456.789f, 0.0f}) {
    float back = 0;
    std::string text = ExactFloat(v);
    back = std::stof(text);
    // Compares exactly on purpose; EXPECT_FLOAT_EQ would accept a neighbouring value and hide a
    // lost digit.
    EXPECT_EQ(back, v) << text;
  }
}

}  // namespace
}  // namespace rr::test
