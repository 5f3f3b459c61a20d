#pragma once
// An engine with the app's input pump and an open scene, as the tools see it in a headless run.
#include <gtest/gtest.h>

#include "platform/app/FramePump.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"

namespace rr::test {

constexpr float kFrame = 1.0f / 60.0f;

/// Puts the process-wide input back to a fresh start (the tools test runs share it).
inline void FreshInput() {
  Input& input = Input::Main();
  input.Reset();
  input.LoadConfig(std::string(RR_SOURCE_DIR) + "/content/input/axes.json");
  input.MovePointer({0.0f, 0.0f});
  input.BeginFrame();
}

struct ToolsFixture : ::testing::Test {
  ToolsFixture() {
    FreshInput();
    Log::StartCapture();
    engine = std::make_unique<Engine>();
    engine->AddSystem<FramePump>(nullptr);
    engine->OpenScene("Test");
  }
  ~ToolsFixture() override {
    engine.reset();
    Log::StopCapture();
    FreshInput();
  }
  /// Runs frames at the headless frame time; stops early once quit was asked.
  void Frames(int n) {
    for (int i = 0; i < n && !engine->QuitRequested(); ++i) engine->RunFrame(kFrame);
  }
  std::unique_ptr<Engine> engine;
};

}  // namespace rr::test
