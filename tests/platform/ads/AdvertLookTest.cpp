// The shipped advert drawn over a game: the stage camera and the advert's canvas take the whole
// screen, so neither the game's view (a red wall) nor its HUD (a green panel) shows through.
#include "platform/ui/UiFieldTraits.h"
#include "platform/render/GlTestContext.h"

#include "platform/ads/AdNetwork.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiSystem.h"
// After the UI headers: the render field traits end their enumeration macro.
#include "platform/render/CameraComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace rr::test {
namespace {

TEST(AdvertLook, TheAdvertCoversTheGameAndItsHud) {
  RR_REQUIRE_GL(gl);
  Engine engine;
  PhysicsSystem::Install(engine, std::string(RR_SOURCE_DIR) + "/content");
  AudioSystem::Init(true);
  Log::StartCapture();
  // The game: a camera facing a red wall, and a HUD that is one green panel.
  Node& camera = engine.CreateNode("GameCamera");
  camera.Add<CameraComponent>();
  Node& wall = engine.CreateNode("Wall");
  wall.SetPosition({0.0f, 0.0f, 5.0f});
  wall.SetLocalScale({40.0f, 40.0f, 1.0f});
  MeshRenderer& paint = wall.Add<MeshRenderer>();
  paint.albedo = {1.0f, 0.0f, 0.0f, 1.0f};
  paint.emission = {1.0f, 0.0f, 0.0f};
  Node& hud = engine.CreateNode("Hud");
  hud.Add<Canvas>().sortOrder = 10;
  Node& panel = engine.CreateNode("Panel", &hud);
  panel.Add<RectLayout>().anchorMax = {1.0f, 1.0f};
  panel.Add<ImageWidget>().color = {0.0f, 1.0f, 0.0f, 1.0f};

  AdNetworkConfig config = AdNetworkConfig::LoadFromContent();
  config.firstInterstitialAfter = 0.0f;
  AdNetwork& network = AdNetwork::Current();
  network.Configure(config);
  network.Initialise(nullptr);
  auto ad = InterstitialAd::Make("rr-interstitial-backfill");
  AdNetwork::SetFillOverride(AdFill::Always);
  ad->Load(AdRequest{});
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60.0f);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60.0f);

  const glm::ivec2 size{640, 360};
  Input::Main().SetScreenSize(size);
  RenderFrame frame = GatherFrame(engine);
  UiSystem::Ensure().Build(glm::vec2(size));
  frame.canvases = UiSystem::Ensure().Lists();
  gl->renderer.SetSettings(RenderSettings{});
  gl->renderer.Render(frame, size);
  EXPECT_TRUE(gl->renderer.SaveScreenshot(OutputPath("advert-over-game.png")));
  Pixels p = ReadFrame(gl->renderer);
  auto redOrGreen = [](glm::vec3 c) { return (c.r > 0.8f && c.g < 0.2f && c.b < 0.2f) || (c.g > 0.8f && c.r < 0.2f); };
  int showingThrough = 0;
  for (float y = 0.02f; y < 1.0f; y += 0.04f)
    for (float x = 0.02f; x < 1.0f; x += 0.04f) showingThrough += redOrGreen(p.At(x, y)) ? 1 : 0;
  EXPECT_EQ(showingThrough, 0) << "the game or its HUD shows through the advert";
  const glm::vec3 chip = p.Mean(0.022f, 0.038f, 0.028f, 0.048f);  // a corner of the chip, clear of its text
  EXPECT_GT(chip.r, 0.8f) << "the yellow Ad chip, top left";
  EXPECT_LT(chip.b, 0.5f);
  const glm::vec3 stage = p.Mean(0.35f, 0.25f, 0.65f, 0.6f);
  EXPECT_GT(stage.r + stage.g + stage.b, 0.15f) << "the lit stage and its model";
  const glm::vec3 panelBottom = p.Mean(0.0f, 0.97f, 0.03f, 1.0f);
  EXPECT_LT(panelBottom.r + panelBottom.g + panelBottom.b, 0.3f) << "the dark text panel";

  network.CloseShown();  // not out yet: the close button waits
  EXPECT_TRUE(network.IsShowing());
  AdNetwork::SetFillOverride(AdFill::AsAuthored);
  Input::Main().SetHeld(false);
  AudioListener::Reset();
  Log::StopCapture();
}

}  // namespace
}  // namespace rr::test
