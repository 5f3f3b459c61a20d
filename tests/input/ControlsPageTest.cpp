#include <gtest/gtest.h>

#include "input/ControlsPage.h"
#include "input/InputComponent.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "support/InputFrames.h"
#include "support/ShippedLevel.h"

namespace rr::test {
namespace {

Button* ButtonLabelled(Engine& engine, const std::string& text) {
  for (TextLabel* label : engine.FindAll<TextLabel>())
    if (label->text == text && label->GetNode().ActiveInHierarchy())
      for (Node* n = &label->GetNode(); n; n = n->Parent())
        if (Button* b = n->Get<Button>()) return b;
  return nullptr;
}

// A level's pause menu opens the controls page; Escape (or a controller's B) goes back from it
// to the pause panel, as it closes the garage's menus, and the game stays paused. During a key
// wait Escape only cancels the wait.
TEST(ControlsPageInALevel, EscapeGoesBackToThePausePanel) {
  Input::Main().Reset();
  ShippedLevel level("Highway");
  ASSERT_TRUE(level.Loaded());
  ASSERT_TRUE(Input::Main().LoadConfig(std::string(RR_SOURCE_DIR) + "/content/input/axes.json"));
  ASSERT_TRUE(level.Start());
  Engine& engine = level.engine();
  TapKey(engine, KeyCode::Escape);
  ASSERT_EQ(Time::Scale(), 0.0f) << "paused";
  Button* controls = ButtonLabelled(engine, "CONTROLS");
  ASSERT_NE(controls, nullptr);
  controls->Press();
  InputFrame(engine);
  ControlsPage* page = engine.FindFirst<ControlsPage>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->IsOpen());
  ASSERT_FALSE(controls->GetNode().ActiveInHierarchy()) << "the pause panel is hidden under the page";

  InputComponent* forward = nullptr;
  for (InputComponent* a : engine.FindAll<InputComponent>())
    if (a->defaultKeyName() == "Forward") forward = a;
  ASSERT_NE(forward, nullptr);
  forward->ButtonSetKey();
  InputFrame(engine);
  TapKey(engine, KeyCode::Escape);
  EXPECT_FALSE(forward->Waiting());
  EXPECT_TRUE(page->IsOpen()) << "Escape in a key wait cancels the wait only";

  TapKey(engine, KeyCode::Escape);
  EXPECT_FALSE(page->IsOpen());
  EXPECT_TRUE(controls->GetNode().ActiveInHierarchy()) << "back on the pause panel";
  EXPECT_EQ(Time::Scale(), 0.0f) << "still paused";
  Input::Main().Reset();
}

}  // namespace
}  // namespace rr::test
