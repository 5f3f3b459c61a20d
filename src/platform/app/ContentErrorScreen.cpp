/*
 * Watches the count of content errors and, when it changes, builds a panel with the first error
 * and two buttons. BeginFrame decides whether a panel is due, Show builds it and picks what the
 * main button does, and the click handlers close it and load, quit or carry on. backTried_ links
 * one panel to the next: it remembers that the garage was tried, so a failed way back is not
 * offered again.
 */
#include "platform/app/ContentErrorScreen.h"

#include "platform/content/ContentErrors.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"

namespace rr {
namespace {

constexpr int kSortOrder = 10000;       // over every authored canvas
constexpr size_t kShownCharacters = 360;  // of the first error; the log and --check-content have it all
constexpr int kGarageBuildIndex = 1;

Node& Child(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  Node& n = Engine::Current().CreateNode(name, &parent);
  n.Add<RectLayout>().At(anchor, offset, size);
  return n;
}

TextLabel& Label(Node& node, const std::string& text, float size, bool bold) {
  return AddLabel(node, text, size, bold, TextAlign::Center, true);
}

// Both buttons are 340 wide and placed at -185 and 185, which leaves a gap of 30 between them.
Button& AddButton(Node& panel, const std::string& name, const std::string& caption, float x, glm::vec4 color) {
  Node& node = Child(panel, name, {0.5f, 1.0f}, {x, -40.0f}, {340.0f, 84.0f});
  Button& button = node.Add<Button>();
  button.color = color;
  Node& text = Engine::Current().CreateNode("Caption", &node);
  text.Add<RectLayout>().Stretch();
  Label(text, caption, 30.0f, true);
  return button;
}

}  // namespace

void ContentErrorScreen::BeginFrame() {
  if (Scenes::ActiveBuildIndex() == kGarageBuildIndex) backTried_ = false;  // the garage works
  if (ContentErrors::Count() == seen_) return;
  // Updated even while a panel is up, so errors arriving then neither change its text nor open
  // another once it closes.
  seen_ = ContentErrors::Count();
  if (!panel_.Get()) Show();
}

void ContentErrorScreen::Show() {
  Engine& engine = Engine::Current();
  if (!engine.ActiveScene()) return;
  Node& root = engine.CreateNode("ContentErrorScreen");
  Canvas& canvas = root.Add<Canvas>();
  canvas.sortOrder = kSortOrder;
  panel_ = Handle<Node>(&root);

  Node& shade = engine.CreateNode("Shade", &root);
  shade.Add<RectLayout>().Stretch();
  shade.Add<ImageWidget>().color = glm::vec4(0.0f, 0.0f, 0.0f, 0.8f);

  Node& panel = Child(root, "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 520.0f});
  panel.Add<ImageWidget>().color = glm::vec4(0.13f, 0.14f, 0.18f, 0.98f);
  Label(Child(panel, "Title", {0.5f, 0.0f}, {0.0f, 36.0f}, {880.0f, 60.0f}),
        "Some game files could not be loaded", 40.0f, true);
  std::string first = ContentErrors::First();
  if (first.size() > kShownCharacters) first = first.substr(0, kShownCharacters) + "...";
  // Three errors show the first and "(and 2 more in the log)".
  int more = ContentErrors::Count() - 1;
  std::string text = first + (more > 0 ? "\n(and " + std::to_string(more) + " more in the log)" : "");
  Label(Child(panel, "Message", {0.5f, 0.0f}, {0.0f, 110.0f}, {880.0f, 250.0f}), text, 26.0f, false).color =
      glm::vec4(1.0f, 0.85f, 0.6f, 1.0f);

  // Back to the garage, which works; on the garage itself, carry on there; when the way back failed
  // too, out of the game.
  int active = Scenes::ActiveBuildIndex();
  bool onGarage = active == kGarageBuildIndex;
  bool garageUsable = !backTried_ && Scenes::Count() > kGarageBuildIndex;
  // In a level the first panel offers Back; if that load fails and reports an error, backTried_
  // turns the next one into Quit. On the garage it is Stay. A build list too short to hold the
  // garage's index also gives Quit.
  enum class Way { Back, Stay, Quit } way = onGarage ? Way::Stay : garageUsable ? Way::Back : Way::Quit;
  caption_ = way == Way::Back ? "Back to the garage" : way == Way::Stay ? "Carry on" : "Quit";
  // Forgotten at once, though its node goes only at the end of the frame: errors of the load the
  // click starts get a panel of their own.
  auto close = [this] {
    if (Node* n = panel_.Get()) Engine::Current().Destroy(*n);
    panel_ = Handle<Node>();
  };
  Button& main = AddButton(panel, "Main", caption_, -185.0f, glm::vec4(0.2f, 0.55f, 0.3f, 1.0f));
  main.submitDefault = true;
  // way and close are captured by value, since Show has long returned when the click comes.
  main.onClick.AddListener([this, way, close] {
    close();
    // Set before the load is asked for; BeginFrame clears it once the garage is the active scene.
    backTried_ = way == Way::Back;
    if (way == Way::Back) Scenes::Load(kGarageBuildIndex);
    else if (way == Way::Quit) Scenes::Quit();
  });
  // The second button is the other choice: it quits on the garage, and elsewhere it just closes
  // the panel.
  AddButton(panel, "Other", way == Way::Stay ? "Quit" : "Carry on", 185.0f, glm::vec4(0.35f, 0.35f, 0.4f, 1.0f))
      .onClick.AddListener([way, close] {
        close();
        if (way == Way::Stay) Scenes::Quit();
      });
}

}  // namespace rr
