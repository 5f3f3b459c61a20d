// Draw calls and triangles of a frame with 300 zombie-like figures (seven primitives each) and a
// vehicle, drawn instanced; and, for information only, the frame time under the software
// rasteriser. The counts are the goal (one call per mesh and material pair, whatever the crowd
// size); the time depends on the machine.
#include "platform/app/Window.h"
#include "demo/DemoScene.h"
#include "platform/render/RenderBatches.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace rr;

glm::mat4 Trs(glm::vec3 p, glm::vec3 s) { return glm::scale(glm::translate(glm::mat4(1.0f), p), s); }

RenderFrame CrowdFrame(int zombies) {
  DemoScene demo;
  RenderFrame f = demo.Frame();
  f.items.resize(2);  // keep the ground and the road
  Material skin, shirt, trousers;
  skin.albedo = {0.55f, 0.65f, 0.45f, 1};
  shirt.albedo = {0.4f, 0.3f, 0.3f, 1};
  trousers.albedo = {0.2f, 0.22f, 0.35f, 1};
  for (int i = 0; i < zombies; ++i) {
    glm::vec3 p(-12.0f + (i % 20) * 1.3f, 0.0f, 8.0f + (i / 20) * 1.6f);
    f.items.push_back({PrimitiveMesh("capsule"), shirt, Trs(p + glm::vec3(0, 1.2f, 0), {0.55f, 0.45f, 0.4f})});
    f.items.push_back({PrimitiveMesh("sphere"), skin, Trs(p + glm::vec3(0, 1.85f, 0), glm::vec3(0.4f))});
    for (float side : {-1.0f, 1.0f}) {
      f.items.push_back({PrimitiveMesh("capsule"), skin, Trs(p + glm::vec3(side * 0.35f, 1.25f, 0.15f), {0.14f, 0.35f, 0.14f})});
      f.items.push_back({PrimitiveMesh("capsule"), trousers, Trs(p + glm::vec3(side * 0.13f, 0.45f, 0), {0.18f, 0.45f, 0.18f})});
    }
    f.items.push_back({PrimitiveMesh("box"), shirt, Trs(p + glm::vec3(0, 0.9f, 0), {0.5f, 0.2f, 0.3f})});
  }
  Material paint, glass, tyre;
  paint.albedo = {0.8f, 0.1f, 0.1f, 1};
  glass.albedo = {0.2f, 0.25f, 0.3f, 1};
  tyre.albedo = {0.08f, 0.08f, 0.08f, 1};
  glm::vec3 car(4.0f, 0.0f, 2.0f);
  f.items.push_back({PrimitiveMesh("box"), paint, Trs(car + glm::vec3(0, 0.8f, 0), {1.9f, 0.7f, 4.2f})});
  f.items.push_back({PrimitiveMesh("box"), glass, Trs(car + glm::vec3(0, 1.4f, -0.3f), {1.6f, 0.6f, 2.0f})});
  for (int w = 0; w < 4; ++w) {
    glm::vec3 at = car + glm::vec3(w % 2 ? 0.95f : -0.95f, 0.4f, w < 2 ? 1.4f : -1.4f);
    f.items.push_back({PrimitiveMesh("cylinder"), tyre,
                       glm::translate(glm::mat4(1.0f), at) * glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.8f, 0.3f, 0.8f))});
  }
  return f;
}

struct Gl {
  Window window;
  Renderer renderer;
  bool ok = false;
};

Gl& SharedGl() {
  static Gl* gl = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
    auto* g = new Gl;  // lives to the end of the process, with its context
    WindowOptions o;
    o.hidden = true;
    o.vSyncCount = 0;
    g->ok = g->window.Create(o) && g->renderer.Init();
    return g;
  }();
  return *gl;
}

void BM_CrowdFrame(benchmark::State& state) {
  RenderFrame frame = CrowdFrame(static_cast<int>(state.range(0)));
  FrameBatches batches = BuildBatches(frame.items);
  state.counters["items"] = static_cast<double>(frame.items.size());
  state.counters["batches"] = static_cast<double>(batches.opaque.size() + batches.transparent.size());
  Gl& gl = SharedGl();
  if (!gl.ok) {
    state.SkipWithError("no OpenGL ES 3.0 context, even offscreen: only the batch count is known");
    return;
  }
  gl.renderer.SetSettings(RenderSettings{});
  for (auto _ : state) {
    gl.renderer.Render(frame, {1280, 720});
    std::vector<std::uint8_t> rgb;
    glm::ivec2 size;
    gl.renderer.ReadPixels(&rgb, &size);  // waits for the frame to finish
    benchmark::DoNotOptimize(rgb.data());
  }
  const RenderStats& s = gl.renderer.Stats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["shadowDrawCalls"] = s.shadowDrawCalls;
  state.counters["triangles"] = s.triangles;
  state.counters["instances"] = s.instances;
}
BENCHMARK(BM_CrowdFrame)->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
