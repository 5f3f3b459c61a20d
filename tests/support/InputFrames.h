#pragma once
// Frames driven by hand with input: `input` runs where the window's events would arrive.
#include <functional>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace rr::test {

/// One frame of 1/60 s with this frame's input set by `input`.
inline void InputFrame(Engine& engine, const std::function<void(Input&)>& input = {}) {
  Input& in = Input::Main();
  in.BeginFrame();
  if (input) input(in);
  engine.RunFrame(1.0f / 60.0f);
}

/// Presses a key for one frame and releases it in the next.
inline void TapKey(Engine& engine, KeyCode key) {
  InputFrame(engine, [&](Input& in) { in.PressKey(key); });
  InputFrame(engine, [&](Input& in) { in.ReleaseKey(key); });
}

}  // namespace rr::test
