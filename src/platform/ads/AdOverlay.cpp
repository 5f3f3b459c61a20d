/*
 * Fills an advert template with a creative, counts its wait down in real time and then lets the
 * player close it. Present resets the state, writes texts and colours, puts a copy of the model on
 * the mount and runs a first Tick. EveryFrame then drives Tick, which turns the mount and updates
 * the hint and the bar until the wait runs out. At that moment `waitOver` is set, the close button
 * appears and the network is told. Close does nothing before then, and afterwards leaves the
 * closing to AdNetwork.
 */
#include "platform/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdNetwork.h"
#include "platform/content/Resources.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/TextLabel.h"
// After the UI headers: the render field traits end their enumeration macro.
#include "platform/render/MeshRenderer.h"

namespace rr {
namespace {

// The look of a node tree without its behaviour: nodes, poses and mesh renderers only, so that a
// vehicle or a weapon can stand on the advert's stage without physics, sounds or game logic.
std::shared_ptr<Node> LookOnly(const Node& source) {
  auto copy = Node::Make(source.Name());
  copy->SetLocalPosition(source.LocalPosition());
  copy->SetLocalRotation(source.LocalRotation());
  copy->SetLocalScale(source.LocalScale());
  // The node's own flag is copied, so parts switched off in the template stay off in the copy.
  copy->SetActive(source.ActiveSelf());
  for (const auto& c : source.Components()) {
    const auto* from = dynamic_cast<const MeshRenderer*>(c.get());
    if (!from || !from->IsEnabled()) continue;
    MeshRenderer& to = copy->Add<MeshRenderer>();
    to.mesh = from->mesh;
    to.albedo = from->albedo;
    to.emission = from->emission;
    to.shading = from->shading;
    to.pattern = from->pattern;
    to.patternTiling = from->patternTiling;
    to.castsShadows = from->castsShadows;
    to.decal = from->decal;
  }
  for (size_t i = 0; i < source.ChildCount(); ++i) LookOnly(source.Child(i))->SetParent(copy.get(), false);
  return copy;
}

// Replaces only the first "{}": "Close in {}" with 3 gives "Close in 3". A format without it is
// returned unchanged.
std::string Format(const std::string& format, int value) {
  std::string out = format;
  if (auto at = out.find("{}"); at != std::string::npos) out.replace(at, 2, std::to_string(value));
  return out;
}

}  // namespace

void AdOverlay::Describe(TypeBuilder<AdOverlay>& t) {
  t.Field("closeButton", &AdOverlay::closeButton)
      .Field("closeHint", &AdOverlay::closeHint)
      .Field("progress", &AdOverlay::progress)
      .Field("headline", &AdOverlay::headline)
      .Field("body", &AdOverlay::body)
      .Field("action", &AdOverlay::action)
      .Field("accents", &AdOverlay::accents)
      .Field("accentMeshes", &AdOverlay::accentMeshes)
      .Field("modelMount", &AdOverlay::modelMount)
      .Field("spinSpeed", &AdOverlay::spinSpeed)
      .Field("badge", &AdOverlay::badge)
      .Field("hintFormat", &AdOverlay::hintFormat)
      .Field("rewardedHintFormat", &AdOverlay::rewardedHintFormat)
      .Field("badgeText", &AdOverlay::badgeText)
      .Field("rewardedBadgeText", &AdOverlay::rewardedBadgeText);
  t.Operation("Close", &AdOverlay::Close);
}
RR_REGISTER(AdOverlay)

void AdOverlay::Present(AdKind shownKind, const AdCreative* creative, float waitSeconds) {
  // Set before anything else, because the badge here and the hint in Tick choose their text by it.
  kind = shownKind;
  if (TextLabel* l = badge.Get()) l->SetText(kind == AdKind::Rewarded ? rewardedBadgeText : badgeText);
  // A negative wait becomes zero, and the Tick at the end of Present then ends the wait at once.
  wait = std::max(0.0f, waitSeconds);
  elapsed = 0.0f;
  presented = true;
  waitOver = false;
  if (Node* button = closeButton.Get()) button->SetActive(false);
  // Without a creative the labels, colours and stage stay as the template has them; the count-down
  // still runs.
  if (creative) {
    if (TextLabel* l = headline.Get()) l->SetText(creative->headline);
    if (TextLabel* l = body.Get()) l->SetText(creative->body);
    if (TextLabel* l = action.Get()) l->SetText(creative->action);
    for (auto& h : accents)
      if (ImageWidget* image = h.Get()) image->color = glm::vec4(creative->accent, image->color.a);
    for (auto& h : accentMeshes)
      if (MeshRenderer* mesh = h.Get()) {
        mesh->albedo = glm::vec4(creative->accent, mesh->albedo.a);
        // A glowing accent keeps its strength in the new colour.
        if (float glow = glm::length(mesh->emission); glow > 0.0f) mesh->emission = creative->accent * glow;
      }
    if (!creative->model.empty()) CopyModel(creative->model, *creative);
  }
  // Sets the hint and the bar before the first frame. With a zero wait it also calls CountedDown,
  // from inside Present.
  Tick(0.0f);
}

// A missing mount means no model and no message, while a missing template is logged. A faulty
// attachment is logged and skipped, and the rest are still placed.
void AdOverlay::CopyModel(const std::string& templateName, const AdCreative& creative) {
  Node* mount = modelMount.Get();
  const Node* model = Resources::Template(templateName);
  if (!mount || !model) {
    if (!model) Log::Error("Advert creative \"" + creative.name + "\": no template \"" + templateName + "\" to show");
    return;
  }
  auto copy = LookOnly(*model);
  for (const AdAttachment& a : creative.attachments) {
    // Searched in the copy, not in the template, since the piece is hung on the node found.
    Node* at = copy->Find(a.at);
    const Node* part = Resources::Template(a.model);
    if (!at || !part) {
      Log::Error("Advert creative \"" + creative.name + "\": " +
                 (at ? "no template \"" + a.model + "\"" : "no node \"" + a.at + "\" in \"" + templateName + "\""));
      continue;
    }
    auto piece = LookOnly(*part);
    // Position and turn are cleared so that the part sits exactly on its node; its own scale is
    // kept.
    piece->SetLocalPosition(glm::vec3(0.0f));
    piece->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    piece->SetParent(at, false);
  }
  // The pose of the template's root is replaced, scale included, so modelScale is not multiplied
  // by the authored one.
  copy->SetLocalPosition(glm::vec3(0.0f));
  copy->SetLocalRotation(glm::angleAxis(glm::radians(creative.modelYaw), glm::vec3(0, 1, 0)));
  copy->SetLocalScale(glm::vec3(creative.modelScale));
  copy->SetParent(mount, false);
}

float AdOverlay::SecondsLeft() const { return std::max(0.0f, wait - elapsed); }

void AdOverlay::Close() {
  if (waitOver) AdNetwork::Current().CloseShown();
}

void AdOverlay::EveryFrame() {
  if (!presented) return;
  Tick(Time::UnscaledDelta());
  // The game's input is held while the advert shows; the advert itself still hears Cancel.
  const Input& input = Input::Main();
  // Lives to the end of the function, so it must be made before Cancel is read.
  InputHoldBypass bypass(input);
  // Tick has already run, so a Cancel pressed in the very frame the wait ends closes the advert.
  if (waitOver && input.HasInput("Cancel") && input.GetButtonDown("Cancel")) Close();
}

void AdOverlay::Tick(float realSeconds) {
  elapsed += realSeconds;
  if (Node* mount = modelMount.Get()) mount->Rotate(glm::vec3(0.0f, spinSpeed * realSeconds, 0.0f));
  const float left = SecondsLeft();
  // With 1 of 4 seconds left the bar stands at 0.75. A zero wait gives a full bar and avoids
  // dividing by zero.
  if (ImageWidget* bar = progress.Get()) bar->SetFillAmount(wait > 0.0f ? 1.0f - left / wait : 1.0f);
  // Rounded up, so 2.1 seconds left reads 3 and the count never shows 0 while the player still
  // waits.
  if (TextLabel* hint = closeHint.Get()) hint->SetText(left > 0.0f ? Format(kind == AdKind::Rewarded ? rewardedHintFormat : hintFormat, static_cast<int>(std::ceil(left))) : "");
  // Lets the steps below run once for each Present, so CountedDown is not repeated every frame.
  if (waitOver || left > 0.0f) return;
  waitOver = true;
  if (Node* button = closeButton.Get()) button->SetActive(true);
  if (TextLabel* hint = closeHint.Get()) hint->GetNode().SetActive(false);
  AdNetwork::Current().CountedDown();
}

}  // namespace rr
