// Widgets authored in content: fields, and listeners bound to operations by name.
#include "platform/engine/Json.h"

#include "UiTestFixture.h"

#include "platform/engine/Log.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DropDown.h"
#include "platform/ui/Slider.h"
#include "support/TempContent.h"

namespace rr {

/// Records the operations authored listeners call on it.
class UiListenerProbe : public Component {
  RR_TYPE(UiListenerProbe)

 public:
  // One entry per call, in call order, with the argument as text.
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void SetCount(int n) { calls.push_back("SetCount " + std::to_string(n)); }
  // std::to_string prints six decimals, so 0.5 is recorded as "SetVolume 0.500000".
  void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
  void SetName(std::string s) { calls.push_back("SetName " + s); }
  void SetFlag(bool b) { calls.push_back(b ? "SetFlag on" : "SetFlag off"); }
  // A null reference is recorded as "null", so a listener whose argument did not resolve still
  // leaves an entry.
  void TakeSlider(Slider* s) { calls.push_back("TakeSlider " + (s ? s->GetNode().Name() : "null")); }
  void TakeNode(Node* n) { calls.push_back("TakeNode " + (n ? n->Name() : "null")); }
};

// Lets scene content create the probe by its type name, as MenuScene does.
RR_REGISTER(UiListenerProbe)

void UiListenerProbe::Describe(TypeBuilder<UiListenerProbe>& t) {
  // These strings are the names that "operation" refers to in the scenes. One bad listener case
  // expects the list in the error message to begin with Ping, so keep that in mind when adding or
  // renaming operations.
  t.Operation("Ping", &UiListenerProbe::Ping)
      .Operation("SetCount", &UiListenerProbe::SetCount)
      .Operation("SetVolume", &UiListenerProbe::SetVolume)
      .Operation("SetName", &UiListenerProbe::SetName)
      .Operation("SetFlag", &UiListenerProbe::SetFlag)
      .Operation("TakeSlider", &UiListenerProbe::TakeSlider)
      .Operation("TakeNode", &UiListenerProbe::TakeNode);
}

namespace {

// Builds the scene text with okListeners pasted in as the onClick value, so it must be a complete
// JSON array. The order of nodes and components matters: "Ok" is child 1 and its Button is
// component 1, which BadListenerTest spells out in its error pointer. The slider's value 20 lies
// above its maximum of 10 on purpose for the range check.
std::string MenuScene(const std::string& okListeners) {
  return R"({"format": 1, "nodes": [{"name": "Canvas",
    "components": [{"type": "Canvas", "scaling": {"referenceResolution": [1280, 720], "match": 0.5}}],
    "children": [
      {"name": "Receiver", "components": [{"type": "UiListenerProbe"}]},
      {"name": "Ok", "components": [
        {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [10, 10], "size": [100, 40]},
        {"type": "Button", "color": "#ff8800", "onClick": )" + okListeners + R"(}]},
      {"name": "Volume", "components": [
        {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [10, 100], "size": [200, 20]},
        {"type": "Slider", "maxValue": 10, "value": 20, "wholeNumbers": true,
         "onValueChanged": [{"target": "Canvas/Receiver", "operation": "SetVolume"}]}]},
      {"name": "Quality", "components": [
        {"type": "RectLayout", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [200, 40]},
        {"type": "DropDown", "options": ["Low", "High"], "value": 1,
         "onValueChanged": [{"target": "Canvas/Receiver", "operation": "SetCount"}]}]}
    ]}]})";
}

// One listener per operation of the probe. Tests rely on the positions: entry 1 names its
// component explicitly, entry 5 passes a component reference as its argument.
const char* kGoodListeners = R"([
  {"target": "Canvas/Receiver", "operation": "Ping"},
  {"target": "Canvas/Receiver", "component": "UiListenerProbe", "operation": "SetCount", "argument": 3},
  {"target": "Canvas/Receiver", "operation": "SetVolume", "argument": 0.5},
  {"target": "Canvas/Receiver", "operation": "SetName", "argument": "Hard"},
  {"target": "Canvas/Receiver", "operation": "SetFlag", "argument": true},
  {"target": "Canvas/Receiver", "operation": "TakeSlider", "argument": {"node": "Canvas/Volume", "component": "Slider"}},
  {"target": "Canvas/Receiver", "operation": "TakeNode", "argument": {"node": "Canvas/Quality"}}])";

// Loads its menu through the scene system from temporary content, unlike the base fixture, which
// builds its canvas in code.
class UiContentTest : public UiTest {
 protected:
  // Writes the project and the menu scene, loads it and points canvasNode, canvas and probe at the
  // loaded nodes, so the helpers of UiTest act on that canvas. On a failed load it returns false
  // before touching them; callers assert the result first.
  bool Load(const std::string& listeners) {
    content.Write("build.json", R"({"format": 1, "scenes": ["Menu"]})");
    content.Write("scenes/Menu.json", MenuScene(listeners));
    if (!Scenes::System().LoadNow("Menu")) return false;
    canvasNode = engine.ActiveScene()->Find("Canvas");
    canvas = canvasNode->Get<Canvas>();
    probe = canvasNode->Find("Receiver")->Get<UiListenerProbe>();
    return true;
  }
  test::TempContent content;
  // Set by Load and owned by the Receiver node, so it must not be used once that node is
  // destroyed.
  UiListenerProbe* probe = nullptr;
};

TEST_F(UiContentTest, AuthoredListenersCallOperationsByName) {
  ASSERT_TRUE(Load(kGoodListeners));
  Node& ok = *canvasNode->Find("Ok");
  Button& button = *ok.Get<Button>();
  // "#ff8800" has no alpha part and comes out opaque; 0x88 is 136.
  EXPECT_EQ(button.color, glm::vec4(1.0f, 136 / 255.0f, 0.0f, 1.0f));
  int added = 0;
  button.onClick.AddListener([&] { ++added; });
  // Lays out the loaded canvas, which ScreenCenter needs for the click.
  Frame();
  Click(ScreenCenter(ok));
  // The order of the entries is the order of the authored array.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping", "SetCount 3", "SetVolume 0.500000", "SetName Hard",
                                                     "SetFlag on", "TakeSlider Volume", "TakeNode Quality"}));
  EXPECT_EQ(added, 1);
  // Removing the listeners added at run time leaves the authored ones.
  button.onClick.RemoveAddedListeners();
  probe->calls.clear();
  // Press fires onClick without the pointer. The seven authored listeners run again, while the
  // added one stays at one call.
  button.Press();
  EXPECT_EQ(probe->calls.size(), 7u);
  EXPECT_EQ(added, 1);
}

// The slider and the drop-down have listeners with no "argument", so the operation gets the value
// that the event carries.
TEST_F(UiContentTest, EventValuesReachListenersWithoutAnArgument) {
  ASSERT_TRUE(Load("[]"));
  Slider& slider = *canvasNode->Find("Volume")->Get<Slider>();
  EXPECT_EQ(slider.Value(), 10) << "an authored value beyond the maximum is kept in range";
  DropDown& quality = *canvasNode->Find("Quality")->Get<DropDown>();
  EXPECT_EQ(quality.ShownText(), "High");
  // The slider takes whole numbers, so 4.2 becomes 4 before the event goes out.
  slider.SetValue(4.2f);
  quality.SetValue(0);
  // Two entries in total also shows that pulling the authored 20 down to 10 during the load did
  // not call the listener.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"SetVolume 4.000000", "SetCount 0"}));
}

// Reads onClick through its FieldInfo, the way content sees it, and compares the JSON with what
// was authored, including the optional component and a node reference.
TEST_F(UiContentTest, ListenersReadBackAsTheyWereAuthored) {
  ASSERT_TRUE(Load(kGoodListeners));
  const Button& button = *canvasNode->Find("Ok")->Get<Button>();
  const FieldInfo* field = Button::StaticType().FindField("onClick");
  ASSERT_NE(field, nullptr);
  const nlohmann::json dumped = field->read(&button);
  ASSERT_EQ(dumped.size(), 7u);
  EXPECT_EQ(dumped[1], nlohmann::json::parse(
      R"({"target": "Canvas/Receiver", "component": "UiListenerProbe", "operation": "SetCount", "argument": 3})"));
  EXPECT_EQ(dumped[5]["argument"], nlohmann::json::parse(R"({"node": "Canvas/Volume", "component": "Slider"})"));
}

TEST_F(UiContentTest, ACopyKeepsItsAuthoredListeners) {
  ASSERT_TRUE(Load(R"([{"target": "Canvas/Receiver", "operation": "Ping"}])"));
  // The copy is placed under the same canvas. Pressing it reaches the one Receiver, and a single
  // "Ping" shows that the original button's listeners did not run as well.
  Node& copy = engine.Instantiate(*canvasNode->Find("Ok"), std::nullopt, canvasNode);
  copy.Get<Button>()->Press();
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Ping"});
}

// One faulty onClick array and the error expected for it: pointer is the part of the JSON pointer
// after the listener's own place, message a piece of the text to look for.
struct BadListener {
  const char* listeners;
  const char* pointer;
  const char* message;
};

class BadListenerTest : public UiContentTest, public ::testing::WithParamInterface<BadListener> {};

TEST_P(BadListenerTest, FailsTheLoadWithTheFileAndWhere) {
  content.Write("build.json", R"({"format": 1, "scenes": ["Menu"]})");
  content.Write("scenes/Menu.json", MenuScene(GetParam().listeners));
  std::vector<ContentError> errors;
  // Goes to LoadSceneRoots instead of Load because it hands back the errors; a fault in one
  // listener leaves no roots at all.
  EXPECT_TRUE(Resources::LoadSceneRoots("Menu", &errors).empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].file, "scenes/Menu.json");
  // Reads as node 0 (Canvas), child 1 (Ok), component 1 (Button), first onClick entry, followed by
  // the suffix of the case.
  EXPECT_EQ(errors[0].pointer, std::string("/nodes/0/children/1/components/1/onClick/0") + GetParam().pointer);
  EXPECT_NE(errors[0].message.find(GetParam().message), std::string::npos) << errors[0].message;
}

// Where the error points depends on what is wrong. An unknown operation or an argument that does
// not suit the operation is reported at "/target"; so the number 2 for SetName is found there. An
// array, which is no valid argument for an operation of whatever kind, is reported at "/argument",
// and a bad reference at "/argument/node".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadListenerTest,
    ::testing::Values(
        BadListener{R"([{"target": "Canvas/Receiver", "operation": "Pong"}])", "/target",
                    "no component on node 'Receiver' has an operation 'Pong'"},
        BadListener{R"([{"target": "Canvas/Receiver", "component": "UiListenerProbe", "operation": "Pong"}])",
                    "/target", "UiListenerProbe on node 'Receiver' has no operation 'Pong'; its operations are: Ping"},
        BadListener{R"([{"target": "Canvas/Receiver", "component": "Slider", "operation": "Ping"}])", "/target",
                    "node 'Receiver' carries no Slider"},
        BadListener{R"([{"target": "Canvas/Receiver", "operation": "Ping", "argument": 2}])", "/target",
                    "operation 'Ping' takes no argument"},
        BadListener{R"([{"target": "Canvas/Receiver", "operation": "SetName", "argument": 2}])", "/target",
                    "takes an argument of type string"},
        BadListener{R"([{"target": "Canvas/Nobody", "operation": "Ping"}])", "/target", ""},
        BadListener{R"([{"target": "Canvas/Receiver", "operation": "TakeSlider", "argument": {"node": "Canvas/Quality", "component": "Slider"}}])",
                    "/argument/node", "node 'Quality' carries no Slider"},
        BadListener{R"([{"target": "Canvas/Receiver", "method": "Ping"}])", "/method", "unknown field 'method'"},
        BadListener{R"([{"target": "Canvas/Receiver", "operation": "SetName", "argument": [1]}])", "/argument",
                    "expected an integer, a real, a string"}));

TEST_F(UiContentTest, AListenerWhoseTargetIsGoneSaysSo) {
  ASSERT_TRUE(Load(R"([{"target": "Canvas/Receiver", "operation": "Ping"}])"));
  Button& button = *canvasNode->Find("Ok")->Get<Button>();
  engine.Destroy(*canvasNode->Find("Receiver"));
  // A frame is run after Destroy so that the node is really gone by the time the button is
  // pressed.
  engine.RunFrame(0.0f);
  // Capturing starts after the frame, so the message found must come from the press.
  Log::StartCapture();
  button.Press();
  EXPECT_TRUE(Log::Contains("UI listener 'Ping' on '(gone)': the target node is gone"));
  Log::StopCapture();
}

}  // namespace
}  // namespace rr
