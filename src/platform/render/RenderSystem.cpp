/*
 * Turns the open scenes into one RenderFrame per drawn picture and hands it to the renderer.
 * Render() keeps a fixed order: quality settings, gather, canvas providers, draw, then
 * screenshots, which read back what was just drawn. GatherFrame needs neither a window nor GL. The
 * view override is one value for the whole process, shared by all callers of GatherFrame, while
 * providers and screenshot requests belong to one RenderSystem.
 */
#include "platform/render/RenderSystem.h"

#include "platform/content/Resources.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/EnvironmentComponent.h"
#include "platform/render/LightComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/render/QualitySettings.h"

namespace rr {

namespace {
// A function-local static is built on first use, so a call during static initialisation finds it
// ready.
std::optional<CameraView>& ViewOverride() {
  static std::optional<CameraView> view;
  return view;
}
}  // namespace

void SetViewOverride(std::optional<CameraView> view) { ViewOverride() = view; }

RenderFrame GatherFrame(const Engine& engine) {
  RenderFrame f;
  if (CameraComponent* cam = CameraComponent::Main()) f.camera = cam->View();
  // Applied after the main camera so that it wins, and it also serves a scene that has no camera.
  if (ViewOverride()) f.camera = *ViewOverride();
  std::vector<EnvironmentComponent*> environments = engine.FindAll<EnvironmentComponent>();
  if (!environments.empty()) {
    const EnvironmentComponent& e = *environments.front();
    f.sky = {e.skyZenith, e.skyHorizon, e.skyGround, e.ambient};
    f.fog = {e.fog, e.fogColor, e.fogStart, e.fogEnd};
  }
  // The first directional light found becomes the sun. Further ones are dropped; they do not turn
  // into local lights.
  bool sunFound = false;
  f.sun.enabled = false;  // a scene without a directional light has ambient light only
  for (LightComponent* l : engine.FindAll<LightComponent>()) {
    if (l->lightType != LightKind::Directional) {
      f.lights.push_back(l->AsLocalLight());
    } else if (!sunFound) {
      f.sun = l->AsSun();
      sunFound = true;
    }
  }
  for (MeshRenderer* m : engine.FindAll<MeshRenderer>())
    if (m->mesh) f.items.push_back({m->mesh, m->GetMaterial(), m->GetNode().LocalToWorld()});
  for (ParticleSystemComponent* p : engine.FindAll<ParticleSystemComponent>()) p->AppendBatch(f.particles);
  return f;
}

RenderSystem::RenderSystem(RenderSurface* window) : window(window) {
  QualitySettings& quality = QualitySettings::Shared();
  if (quality.Levels().empty()) quality.Load(Resources::ContentDirectory() + "/render/quality.json");
  if (window != nullptr && window->IsOpen()) renderer.Init();
}

RenderSystem::~RenderSystem() { renderer.Shutdown(); }

void RenderSystem::SetScreenshot(const std::string& path, long atFrame) {
  screenshotPath = path;
  screenshotAt = atFrame;
}

int RenderSystem::AddCanvasProvider(CanvasProvider provider) {
  // Ids count up from 1 and are not reused, so a stale id cannot remove a later provider.
  providers.emplace_back(nextProvider, std::move(provider));
  return nextProvider++;
}

void RenderSystem::RemoveCanvasProvider(int id) {
  std::erase_if(providers, [id](const auto& p) { return p.first == id; });
}

void RenderSystem::Render() {
  if (window == nullptr || !renderer.IsReady() || !Engine::Exists()) return;
  if (!Engine::Current().Drawing()) return;  // a replay's frame between two shown ones
  const QualitySettings& quality = QualitySettings::Shared();
  renderer.SetSettings(quality.ToRenderSettings());
  if (window->VSyncCount() != quality.VSyncCount()) window->SetVSyncCount(quality.VSyncCount());
  glm::ivec2 size = window->DrawableSize();
  RenderFrame frame = GatherFrame(Engine::Current());
  for (auto& [id, provider] : providers) provider(size, frame.canvases);
  renderer.Render(frame, size);
  // The path is cleared even when saving fails, so a bad path is not tried again on the next
  // frame.
  if (!shotPath.empty()) {
    if (renderer.SaveScreenshot(shotPath)) Log::Info("Screenshot written to " + shotPath);
    shotPath.clear();
  }
  // At or past the number, not equal to it: if frame 100 was asked for but not drawn, the next
  // drawn frame is saved.
  if (!screenshotPath.empty() && static_cast<long>(Time::FrameCount()) >= screenshotAt) {
    if (renderer.SaveScreenshot(screenshotPath)) Log::Info("Screenshot written to " + screenshotPath);
    screenshotPath.clear();
    Engine::Current().Quit();
  }
}

}  // namespace rr
