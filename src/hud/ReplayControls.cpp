/*
 * Lays a replay's controls over the game and shows the replayed scene through a camera that orbits
 * the vehicle. Open builds the nodes once and subscribes to the replay; from then on each shown
 * frame runs ShownFrame, which reads keys and pointers, places the camera and refreshes the texts.
 * Keys and Pointers share yaw, pitch and distance, which Camera turns into an override of the
 * game's view. The replay's end lifts that override and destroys the node.
 */
#include "hud/ReplayControls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/ButtonClicks.h"
#include "core/TQ_GamePlayManager.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/RenderSystem.h"
#include "platform/tools/ReplaySystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr {
namespace {

constexpr int kSortOrder = 9000;  // over the game's canvases, under a content error's panel
constexpr glm::vec4 kBar{0.05f, 0.06f, 0.09f, 0.8f};
constexpr glm::vec4 kButton{0.17f, 0.2f, 0.25f, 1.0f};
constexpr glm::vec4 kChosen{0.85f, 0.35f, 0.16f, 1.0f};
constexpr glm::vec4 kExit{0.55f, 0.18f, 0.18f, 1.0f};
constexpr glm::vec4 kRecording{1.0f, 0.32f, 0.3f, 1.0f};
// The lowest pitch keeps the eye above its target; the highest stops short of looking straight
// down, where yaw no longer gives LookAt a clear up direction.
constexpr float kMinPitch = 4.0f, kMaxPitch = 80.0f, kMinDistance = 4.0f, kMaxDistance = 60.0f;

// Looked up at each use rather than kept; callers test for null.
ReplaySystem* Replay() { return ReplaySystem::Find(); }

// Both anchors share one point, so size is the node's real size and position runs from that point
// to the pivot.
Node& Place(Node& parent, const char* name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  Node& n = Engine::Current().CreateNode(name, &parent);
  RectLayout& r = n.Add<RectLayout>();
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  r.position = position;
  r.size = size;
  return n;
}

// The anchors span the parent's width, so a size of 0 across means full width. top is the offset
// from the chosen edge, the bottom one included.
Node& Strip(Node& parent, const char* name, float top, float height, bool fromBottom) {
  Node& n = Engine::Current().CreateNode(name, &parent);
  RectLayout& r = n.Add<RectLayout>();
  r.anchorMin = {0.0f, fromBottom ? 1.0f : 0.0f};
  r.anchorMax = {1.0f, fromBottom ? 1.0f : 0.0f};
  r.pivot = {0.5f, fromBottom ? 1.0f : 0.0f};
  r.position = {0.0f, top};
  r.size = {0.0f, height};
  return n;
}


// Drops the fraction and has no hours: 75.9 gives 1:15 and 3700 gives 61:40.
std::string Clock(double seconds) {
  const int s = static_cast<int>(seconds);
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
  return text;
}

// Comparing exactly works because 0.25 and 0.5 have exact float values. Other speeds are cut to a
// whole number, so 2.0 reads 2x.
std::string SpeedText(float speed) {
  if (speed == 0.25f) return "0.25x";
  if (speed == 0.5f) return "0.5x";
  return std::to_string(static_cast<int>(speed)) + "x";
}

}  // namespace

void ReplayControls::Describe(TypeBuilder<ReplayControls>& t) {
  t.Field("yaw", &ReplayControls::yaw).Field("pitch", &ReplayControls::pitch).Field("distance", &ReplayControls::distance);
}
RR_REGISTER(ReplayControls)

ReplayControls& ReplayControls::Open(ReplaySystem& replay) {
  Engine& engine = Engine::Current();
  Node& root = engine.CreateNode("ReplayControls");
  // A scene load during the replay must not take the controls with it.
  engine.KeepAcrossLoads(root);
  ReplayControls& controls = root.Add<ReplayControls>();
  controls.Build();
  // Both listeners hold a reference to this component, so their ids are kept for Destroyed to
  // remove them.
  controls.shown_ = replay.onShownFrame.Add([&controls] { controls.ShownFrame(); });
  controls.ended_ = replay.onEnded.Add([&controls] { controls.Ended(); });
  return controls;
}

// Lifts the view override here too, for a node destroyed some other way than through Ended.
void ReplayControls::Destroyed() {
  if (ReplaySystem* replay = Replay()) {
    replay->onShownFrame.Remove(shown_);
    replay->onEnded.Remove(ended_);
  }
  SetViewOverride(std::nullopt);
}

void ReplayControls::Build() {
  Node& root = GetNode();
  Canvas& canvas = root.Add<Canvas>();
  canvas.sortOrder = kSortOrder;
  canvas.liveInput = true;
  eye_ = Handle<Node>(&Engine::Current().CreateNode("Eye", &root));
  // The controls click as every button of the game does, on a source of their own that plays
  // through the replay's pause (which holds the replayed world's sounds).
  AudioSourceComponent& sounds = Engine::Current().CreateNode("UiSounds", &root).Add<AudioSourceComponent>();
  // Not placed in space: the clicks sound the same wherever the camera is.
  sounds.SetSpatialBlend(0.0f);
  sounds.SetPlayOnEnable(false);
  sounds.SetGroup(MixerGroup::Effects);
  sounds.SetIgnoreListenerPause(true);
  const AudioClipPtr hover = AudioClips::Get("hover"), click = AudioClips::Get("click");

  Node& top = Strip(root, "TopBar", 0.0f, 72.0f, false);
  top.Add<ImageWidget>().color = kBar;
  Place(top, "Dot", {0.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, -3.0f}, {18.0f, 18.0f}).Add<ImageWidget>().color = kRecording;
  AddLabel(Place(top, "Badge", {0.0f, 0.5f}, {0.0f, 0.5f}, {52.0f, -3.0f}, {200.0f, 48.0f}), "REPLAY", 30.0f, true,
           TextAlign::Left)
      .color = kRecording;
  title_ = &AddLabel(Place(top, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -3.0f}, {560.0f, 48.0f}), "", 28.0f, false,
                  TextAlign::Center);
  state_ = &AddLabel(Place(top, "State", {1.0f, 0.5f}, {1.0f, 0.5f}, {-24.0f, -3.0f}, {300.0f, 48.0f}), "", 26.0f, true,
                  TextAlign::Right);
  Node& track = Strip(top, "Progress", 0.0f, 6.0f, true);
  track.Add<ImageWidget>().color = {1.0f, 1.0f, 1.0f, 0.18f};
  Node& fill = Strip(track, "Fill", 0.0f, 6.0f, true);
  // The fill covers the whole track; how much of it is drawn comes from the fill amount Labels
  // sets.
  fill.Get<RectLayout>()->Stretch();
  ImageWidget& bar = fill.Add<ImageWidget>();
  bar.color = kChosen;
  bar.fillMethod = FillMethod::Horizontal;
  progress_ = &bar;

  // The hint sits on a strip of its own: it stays readable over a white road line.
  Node& hint = Place(root, "Hint", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -110.0f}, {960.0f, 36.0f});
  hint.Add<ImageWidget>().color = kBar;
  Node& hintText = Engine::Current().CreateNode("Text", &hint);
  hintText.Add<RectLayout>().Stretch();
  AddLabel(hintText,
           "Drag, arrows or right stick: turn the camera   \u00B7   wheel, pinch or Q/E: zoom   \u00B7   "
           "Space: pause   \u00B7   Esc: exit",
           20.0f, false, TextAlign::Center)
      .color = {0.9f, 0.92f, 0.95f, 1.0f};

  Node& bottom = Place(root, "BottomBar", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -14.0f}, {960.0f, 92.0f});
  bottom.Add<ImageWidget>().color = kBar;
  // x is the button's left side, measured from the bar's left edge. The caption is the button's
  // first child, which pauseCaption_ relies on below.
  auto button = [&](const char* name, const std::string& caption, float x, float width, glm::vec4 colour) -> Button& {
    Node& n = Place(bottom, name, {0.0f, 0.5f}, {0.0f, 0.5f}, {x, 0.0f}, {width, 76.0f});
    ButtonClicks& clicks = n.Add<ButtonClicks>();
    clicks.clickSource = &sounds;
    clicks.hoverSound = hover;
    clicks.clickSound = click;
    Button& b = n.Add<Button>();
    b.color = colour;
    Node& text = Engine::Current().CreateNode("Caption", &n);
    text.Add<RectLayout>().Stretch();
    AddLabel(text, caption, 28.0f, true, TextAlign::Center);
    return b;
  };
  float x = 14.0f;
  // One button per speed, in the order of kSpeeds: Labels matches speeds_[i] with kSpeeds[i].
  for (float speed : ReplaySystem::kSpeeds) {
    Button& b = button(("Speed" + SpeedText(speed)).c_str(), SpeedText(speed), x, 96.0f, kButton);
    // The speed is captured by value, as the loop variable is gone by the time of a click.
    b.onClick.AddListener([speed] {
      if (ReplaySystem* r = Replay()) r->SetSpeed(speed);
    });
    speeds_.emplace_back(&b);
    // A width of 96 and a gap of 6: the buttons start at 14, 116, 218 and so on.
    x += 102.0f;
  }
  Button& pause = button("Pause", "PAUSE", x + 8.0f, 150.0f, kButton);
  pause.onClick.AddListener([] {
    if (ReplaySystem* r = Replay()) r->SetPaused(!r->Paused());
  });
  pause_ = &pause;
  pauseCaption_ = pause.GetNode().Child(0).Get<TextLabel>();
  button("Exit", "EXIT REPLAY", x + 172.0f, 250.0f, kExit).onClick.AddListener([] {
    if (ReplaySystem* r = Replay()) r->Exit();
  });
  // Fills the empty texts before the first shown frame.
  Labels();
}

// Pointers must follow Keys, because it clamps pitch and distance for both; Camera then uses this
// frame's values, and Labels shows a speed or pause just changed.
void ReplayControls::ShownFrame() {
  Keys();
  Pointers();
  Camera();
  Labels();
}

void ReplayControls::Keys() {
  ReplaySystem* replay = Replay();
  if (!replay) return;
  const Input& live = Input::Live();
  // An input that is not defined counts as not pressed.
  auto down = [&](const char* name) { return live.HasInput(name) && live.GetButtonDown(name); };
  if (down("ReplayExit")) replay->Exit();
  if (down("ReplayPause")) replay->SetPaused(!replay->Paused());
  const auto& speeds = ReplaySystem::kSpeeds;
  const int count = static_cast<int>(std::size(speeds));
  // A speed missing from the list gives at == count, which the range test below ignores unless a
  // key picks another.
  int at = static_cast<int>(std::find(std::begin(speeds), std::end(speeds), replay->Speed()) - std::begin(speeds));
  if (down("ReplaySlower")) at = std::max(0, at - 1);
  if (down("ReplayFaster")) at = std::min(count - 1, at + 1);
  // The number keys pick by position: 3 sets index 2, the third speed.
  for (int i = 0; i < count; ++i)
    if (live.GetKeyDown(ToInt(KeyCode::Alpha1) + i)) at = i;
  if (at >= 0 && at < count && speeds[at] != replay->Speed()) replay->SetSpeed(speeds[at]);
  // Unscaled, so the camera turns at the same rate at any replay speed. The cap keeps a long frame
  // from throwing it round: a full axis turns at most 10 degrees in one frame.
  const float dt = std::min(Time::UnscaledDelta(), 0.1f);
  auto axis = [&](const char* name) { return live.HasInput(name) ? live.GetAxis(name) : 0.0f; };
  yaw += axis("ReplayTurn") * 100.0f * dt;
  pitch += axis("ReplayTilt") * 60.0f * dt;
  // Zooms in proportion to the distance, so a step is finer close up.
  distance *= 1.0f - axis("ReplayZoom") * 1.5f * dt;
}

void ReplayControls::Pointers() {
  const Input& live = Input::Live();
  const UiSystem* ui = Engine::Current().GetSystem<UiSystem>();
  const bool overUi = ui && ui->LivePointerOverUi();
  const std::vector<Touch>& touches = live.Touches();
  if (touches.size() >= 2) {
    const float apart = glm::length(touches[0].position - touches[1].position);
    // Fingers moving from 100 to 200 apart halve the distance. A pinch_ of 0 means no earlier
    // spread is known, so a pinch's first frame only records one.
    if (pinch_ > 0.0f && apart > 0.0f) distance *= pinch_ / apart;
    pinch_ = apart;
  } else {
    pinch_ = 0.0f;
    // A finger or a held mouse button turns the camera, unless the press began on a control.
    const bool pressed = !touches.empty() || live.GetKey(KeyCode::Mouse0) || live.GetKey(KeyCode::Mouse1);
    const bool began = (!touches.empty() && touches[0].beganThisFrame) || live.GetKeyDown(KeyCode::Mouse0) ||
                       live.GetKeyDown(KeyCode::Mouse1);
    // Decided at the press and kept until release: a drag begun on the scene goes on turning over
    // a bar, and one begun on a control does not turn at all.
    if (began) dragging_ = !overUi;
    if (!pressed) dragging_ = false;
    if (dragging_) {
      const glm::vec2 delta = touches.empty() ? live.MouseDelta() : touches[0].delta;
      yaw += delta.x * 0.3f;
      pitch += delta.y * 0.2f;
    }
  }
  // One step in takes 20 to 17.6, and one step out brings it back to 20.
  distance *= std::pow(0.88f, live.MouseWheel());
  pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  distance = std::clamp(distance, kMinDistance, kMaxDistance);
}

void ReplayControls::Camera() {
  TQ_GamePlayManager* game = TQ_GamePlayManager::Instance();
  TQ_PlayerManager* player = game ? game->playerVehicle.Get() : nullptr;
  CameraComponent* main = CameraComponent::Main();
  Node* eye = eye_.Get();
  // Needs a vehicle or a main camera to aim by; without either the last override stays in place.
  if (!eye || (!player && !main)) return;
  glm::vec3 target;
  if (player) {
    target = player->GetNode().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    if (!aimed_) {
      // First look: from behind the vehicle, as the chase camera had it.
      const glm::vec3 f = player->GetNode().Forward();
      // Matches the look vector below, where yaw 0 faces +z: a vehicle facing +x gives 90. Later
      // frames keep the player's own yaw.
      yaw = glm::degrees(std::atan2(f.x, f.z));
      aimed_ = true;
    }
  } else {
    // With no vehicle the camera orbits a point straight ahead of the main camera.
    target = main->GetNode().Position() + main->GetNode().Forward() * distance;
  }
  const float y = glm::radians(yaw), p = glm::radians(pitch);
  // The unit vector from eye to target. Yaw 0 and pitch 30 give (0, -0.5, 0.87), so at distance 10
  // the eye stands 5 above and 8.7 behind.
  const glm::vec3 look(std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p));
  eye->SetPosition(target - look * distance);
  eye->LookAt(target);
  // Starts from the main camera's view to keep its field of view and other settings; only position
  // and rotation are replaced.
  CameraView view = main ? main->View() : CameraView{};
  view.position = eye->Position();
  view.rotation = eye->Rotation();
  SetViewOverride(view);
}

void ReplayControls::Labels() {
  ReplaySystem* replay = Replay();
  if (!replay) return;
  if (TextLabel* t = title_.Get())
    t->text = replay->Tape().scene + "    " + Clock(replay->PositionSeconds()) + " / " + Clock(replay->LengthSeconds());
  const bool ended = replay->GetState() == ReplaySystem::State::Ended;
  const bool skipping = replay->GetState() == ReplaySystem::State::Skipping;
  if (TextLabel* s = state_.Get())
    s->text = skipping ? "TO THE RESULTS..." : ended ? "END" : SpeedText(replay->Speed()) + (replay->Paused() ? "  PAUSED" : "");
  // An empty replay has length 0 and shows an empty bar instead of dividing by zero.
  if (ImageWidget* bar = progress_.Get())
    bar->SetFillAmount(replay->Length() ? static_cast<float>(replay->Position()) / static_cast<float>(replay->Length()) : 0.0f);
  for (size_t i = 0; i < speeds_.size(); ++i)
    if (Button* b = speeds_[i].Get()) b->color = ReplaySystem::kSpeeds[i] == replay->Speed() ? kChosen : kButton;
  if (TextLabel* c = pauseCaption_.Get()) c->text = replay->Paused() ? "PLAY" : "PAUSE";
  // Pausing means nothing once the replay has ended or is skipping to the results.
  if (Button* b = pause_.Get()) b->interactable = !ended && !skipping;
}

// Lifts the override at once, so the game's own view is back whenever the node's destruction takes
// effect.
void ReplayControls::Ended() {
  SetViewOverride(std::nullopt);
  Engine::Current().Destroy(GetNode());
}

}  // namespace rr
