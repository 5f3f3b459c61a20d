#include "input/InputFixture.h"

#include <filesystem>

namespace rr::test {
namespace {

using KeyBindings = KeyBindingsFixture;

TEST_F(KeyBindings, NoFileGivesTheDefaultsAndWritesNothing) {
  Build();
  Frame();  // first frame: the bindings load
  EXPECT_EQ(actions[0]->keyCode(), 119);
  EXPECT_EQ(Label(0), "W");
  EXPECT_EQ(Label(3), "D");
  EXPECT_FALSE(std::filesystem::exists(File()));
}

struct FileCase {
  const char* file;
  int forward;          // key code of "Forward" after the load
  const char* label;    // its label
  int back;             // key code of "Back"
};

class KeyBindingsFile : public KeyBindingsFixture, public ::testing::WithParamInterface<FileCase> {};

TEST_P(KeyBindingsFile, ReadsEachLineByTheRules) {
  WriteFile(GetParam().file);
  Build();
  Frame();
  EXPECT_EQ(actions[0]->keyCode(), GetParam().forward) << GetParam().file;
  EXPECT_EQ(Label(0), GetParam().label) << GetParam().file;
  EXPECT_EQ(actions[1]->keyCode(), GetParam().back) << GetParam().file;
}

INSTANTIATE_TEST_SUITE_P(Lines, KeyBindingsFile, ::testing::Values(
    FileCase{"Forward=abc\nBack=115\n", 0, "None", 115},
    FileCase{"Forward= 119\nBack=115\n", 119, "W", 115},
    FileCase{"Forward=+105 \n", 105, "I", 0},             // a sign and white space are allowed
    FileCase{"forward=119\nForward =119\n", 0, "?", 0},   // skipped: the name is exact
    FileCase{"Forward=119=5\n", 119, "W", 0},             // later pieces are ignored
    FileCase{"Forward=100\nForward=119\n", 119, "W", 0},  // the last line wins
    FileCase{"Forward=119\n", 119, "W", 0},               // no line for Back: no key, not its default
    FileCase{"Forward=99999999999\n", 0, "None", 0},      // beyond 32 bits is no number
    FileCase{"Forward=1000\n", 1000, "1000", 0},          // a code without a name shows its number
    FileCase{"Forward\nBack=115", 0, "?", 115},           // no "=": skipped; no line end at the end
    FileCase{"\xEF\xBB\xBF" "Forward=105\r\nBack=107\r\n", 105, "I", 107},  // byte-order mark, CR LF
    FileCase{"\x01\xff garbage\n\nForward=105\n=\n==\n", 105, "I", 0}));

TEST_F(KeyBindings, SkippedLinesAreSaidInOneLine) {
  WriteFile("Forward=105\nforward=1\nJunk\nBack=x\n");
  Build();
  Frame();
  int errors = 0;
  std::string text;
  for (const LogLine& l : Log::Captured())
    if (l.level == LogLevel::Error) ++errors, text = l.text;
  EXPECT_EQ(errors, 1);
  EXPECT_NE(text.find("skipped 2 lines that name no action (first: line 2)"), std::string::npos) << text;
  EXPECT_NE(text.find("1 key is not a number and bound to None (first: line 4)"), std::string::npos) << text;
  EXPECT_NE(text.find(File().string()), std::string::npos) << text;
}

TEST_F(KeyBindings, AHugeFileLoadsItsStartAndSaysItStoppedThere) {
  std::string bytes = "Forward=105\n";
  while (bytes.size() < 3 * GameInput::kMaxFileBytes) bytes += "Back=107\n";
  bytes += "Forward=119\n";  // beyond the part that is read
  WriteFile(bytes);
  Build();
  Frame();
  EXPECT_EQ(actions[0]->keyCode(), 105);
  EXPECT_EQ(actions[1]->keyCode(), 107);
  int errors = 0;
  for (const LogLine& l : Log::Captured())
    if (l.level == LogLevel::Error) {
      ++errors;
      EXPECT_NE(l.text.find("read only its first 65536 bytes"), std::string::npos) << l.text;
    }
  EXPECT_EQ(errors, 1);
}

TEST_F(KeyBindings, AnUnreadableFileGivesTheDefaultsAndStaysAsItIs) {
  std::filesystem::create_directories(File() / "x");  // a directory where the file should be
  Build();
  Frame();
  EXPECT_EQ(Label(0), "W");
  EXPECT_TRUE(Log::Contains("Key bindings " + File().string() + " cannot be read; playing with the default keys."));
  game->SaveSettings();  // cannot replace it either: it stays, and the log says so
  EXPECT_TRUE(std::filesystem::exists(File() / "x"));
  EXPECT_FALSE(Log::Contains("Controls (GameInput) Save ...: " + File().string()));
}

TEST_F(KeyBindings, SaveWritesEveryActionInListOrderAndSaysWhere) {
  WriteFile("Forward=105\n");
  Build();
  Frame();
  game->SaveSettings();
  EXPECT_EQ(ReadFile(), "Forward=105\nBack=0\nLeft=0\nRight=0\n");
  EXPECT_TRUE(Log::Contains("Controls (GameInput) Save ...: " + File().string()));
  EXPECT_FALSE(std::filesystem::exists(File().string() + ".tmp"));
}

TEST_F(KeyBindings, DefaultsRestoreEveryKeyInMemoryOnly) {
  WriteFile("Forward=105\nBack=107\n");
  Build();
  Frame();
  game->ButtonDefault();
  EXPECT_EQ(actions[0]->keyCode(), 119);
  EXPECT_EQ(Label(1), "S");
  EXPECT_EQ(ReadFile(), "Forward=105\nBack=107\n");
}

TEST_F(KeyBindings, AFailedSaveKeepsTheOldFileAndSaysSo) {
  WriteFile("Forward=105\n");
  Build();
  Frame();
  // A directory where the temporary file goes makes the write fail, as a full disk would.
  std::filesystem::create_directory(File().string() + ".tmp");
  std::filesystem::create_directory(File().string() + ".tmp/x");
  game->SaveSettings();
  EXPECT_EQ(ReadFile(), "Forward=105\n");
  EXPECT_FALSE(Log::Contains("Controls (GameInput) Save ...: " + File().string()));
  bool said = false;
  for (const LogLine& l : Log::Captured())
    said = said || (l.level == LogLevel::Error && l.text.starts_with("Key bindings not saved, the old file is kept: "));
  EXPECT_TRUE(said);
}

TEST_F(KeyBindings, QueriesGoByActionNameAndAnUnknownNameAnswersFalse) {
  Build();
  Frame();
  Frame([](Input& in) { in.PressKey(KeyCode::W); });
  EXPECT_TRUE(game->GetKey("Forward"));
  EXPECT_TRUE(game->GetKeyDown("Forward"));
  EXPECT_FALSE(game->GetKey("Back"));
  EXPECT_FALSE(game->GetKey("Jump"));
  EXPECT_FALSE(game->GetKey("forward"));
  Frame([](Input& in) { in.ReleaseKey(KeyCode::W); });
  EXPECT_TRUE(game->GetKeyUp("Forward"));
  EXPECT_FALSE(game->GetKey("Forward"));
}

TEST_F(KeyBindings, TheNewestComponentAnswersAndLoadsForTheOthers) {
  Build();
  GameInput* first = game;
  WriteFile("Forward=105\n");
  Build();  // a second screen's component, created later
  EXPECT_EQ(GameInput::Key(), game);
  EXPECT_NE(GameInput::Key(), first);
  Frame();
  EXPECT_EQ(actions[0]->keyCode(), 105);
}

// Rebinding: the label says "Press Key" until a key goes down after the wait's first frame.
TEST_F(KeyBindings, RebindingTakesTheNextKeyAndTheHighestOfKeysPressedTogether) {
  Build();
  Frame();
  // The click that starts the wait is the wait's first frame: its own mouse button is not bound.
  Frame([&](Input& in) {
    in.PressKey(KeyCode::Mouse0);
    actions[0]->ButtonSetKey();
  });
  EXPECT_EQ(Label(0), "Press Key");
  Frame([](Input& in) {
    in.ReleaseKey(KeyCode::Mouse0);
    in.PressKey(KeyCode::A);
    in.PressKey(KeyCode::W);
  });
  EXPECT_EQ(actions[0]->keyCode(), 119);
  EXPECT_EQ(Label(0), "W");
  EXPECT_FALSE(actions[0]->Waiting());
  Frame([](Input& in) { in.PressKey(KeyCode::Z); });  // the wait is over
  EXPECT_EQ(actions[0]->keyCode(), 119);
}

// What a menu sees of the Submit key (Enter) in each frame.
struct SubmitProbe : Component {
  std::vector<bool> seen;
  void EveryFrame() override { seen.push_back(Input::Main().GetButtonDown("Submit")); }
};

TEST_F(KeyBindings, WhileAWaitRunsTheKeysReachNothingElse) {
  Input::Main().LoadConfig(std::string(RR_SOURCE_DIR) + "/content/input/axes.json");
  Build();
  SubmitProbe& menu = engine.CreateNode("Menu").Add<SubmitProbe>();
  Frame();
  actions[0]->ButtonSetKey();
  Frame([](Input& in) { in.PressKey(KeyCode::Return); });  // bound, and no menu pressed
  EXPECT_EQ(Label(0), "Return");
  actions[1]->ButtonSetKey();
  Frame([](Input& in) {
    in.ReleaseKey(KeyCode::Return);
    in.PressKey(KeyCode::Escape);  // cancelled, and no pause
  });
  Frame([](Input& in) { in.PressKey(KeyCode::Return); });  // no wait: the menus' key again
  EXPECT_EQ(menu.seen, (std::vector<bool>{false, false, false, true}));
  Input::Main().SetConfig({});
}

TEST_F(KeyBindings, EscapeCancelsAndAKeyInTheSameFrameIsNotBound) {
  Build();
  Frame();
  actions[0]->ButtonSetKey();
  Frame();
  Frame([](Input& in) {
    in.PressKey(KeyCode::Escape);
    in.PressKey(KeyCode::K);
  });
  EXPECT_EQ(actions[0]->keyCode(), 119);
  EXPECT_EQ(Label(0), "W");
  EXPECT_FALSE(actions[0]->Waiting());
}

TEST_F(KeyBindings, MouseAndJoystickButtonsCanBeBound) {
  Build();
  Frame();
  actions[0]->ButtonSetKey();
  Frame();
  Frame([](Input& in) { in.PressKey(KeyCode::Mouse0); });
  EXPECT_EQ(actions[0]->keyCode(), 323);
  EXPECT_EQ(Label(0), "Mouse0");
  actions[1]->ButtonSetKey();
  Frame();
  // A controller button goes down as "any joystick" and as its own joystick's: the higher wins.
  Frame([](Input& in) {
    in.PressKey(JoystickButtonCode(0, 5));
    in.PressKey(JoystickButtonCode(2, 5));
  });
  EXPECT_EQ(Label(1), "Joystick2Button5");
}

TEST_F(KeyBindings, ASecondClickOrHidingThePageKeepsTheKeysLabel) {
  Build();
  Frame();
  actions[0]->ButtonSetKey();
  Frame();
  actions[0]->ButtonSetKey();  // clicked again while waiting
  Frame();
  Frame([](Input& in) { in.PressKey(KeyCode::Escape); });
  EXPECT_EQ(Label(0), "W");
  actions[1]->ButtonSetKey();
  Frame();
  actions[1]->GetNode().SetActive(false);  // the page closed mid-wait
  EXPECT_EQ(Label(1), "S");
  actions[1]->GetNode().SetActive(true);
  Frame([](Input& in) { in.PressKey(KeyCode::K); });
  EXPECT_EQ(actions[1]->keyCode(), 115);
}

TEST_F(KeyBindings, RebindingWorksWhileTheGameIsPaused) {
  Build();
  Frame();
  Time::SetScale(0.0f);
  actions[2]->ButtonSetKey();
  Frame();
  Frame([](Input& in) { in.PressKey(KeyCode::J); });
  Time::SetScale(1.0f);
  EXPECT_EQ(Label(2), "J");
}

TEST_F(KeyBindings, ASavedRebindingIsWhatTheNextStartLoads) {
  Build();
  Frame();
  actions[0]->ButtonSetKey();
  Frame();
  Frame([](Input& in) { in.PressKey(KeyCode::I); });
  game->ButtonSave();
  EXPECT_EQ(ReadFile(), "Forward=105\nBack=115\nLeft=97\nRight=100\n");
  Build();  // the next start's controls
  Frame();
  EXPECT_EQ(Label(0), "I");
}

}  // namespace
}  // namespace rr::test
