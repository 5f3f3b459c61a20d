/*
 * Routes each screen query or change either to an attached, open window or to stored headless
 * values. HasWindow makes that choice on every call, so closing the window is enough to switch to
 * the headless values. A requested size first passes through NearestResolution against the current
 * list, and only the chosen size is applied. All state sits in one process-wide object.
 */
#include "platform/app/Screen.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace rr {
namespace {

struct ScreenState {
  Window* window = nullptr;
  Resolution headless{1280, 720};
  std::vector<Resolution> headlessModes{{1280, 720}};
  bool headlessFullScreen = false;
  int frameCap = 60;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

std::string Text(Resolution r) { return std::to_string(r.width) + "x" + std::to_string(r.height); }

}  // namespace

// The pointer is borrowed and HasWindow dereferences it, so attach null before the window object
// is destroyed.
void Screen::Attach(Window* window) { State().window = window; }

bool Screen::HasWindow() { return State().window != nullptr && State().window->IsOpen(); }

void Screen::SetHeadless(Resolution current, std::vector<Resolution> offered) {
  ScreenState& s = State();
  s.headless = current;
  // An empty list becomes the current size alone, so headless callers always have at least one
  // choice.
  s.headlessModes = offered.empty() ? std::vector<Resolution>{current} : std::move(offered);
  std::sort(s.headlessModes.begin(), s.headlessModes.end(), [](const Resolution& a, const Resolution& b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  });
  s.headlessFullScreen = false;
}

std::vector<Resolution> Screen::Resolutions() {
  if (HasWindow()) return State().window->SupportedResolutions();
  return State().headlessModes;
}

Resolution Screen::Current() {
  if (HasWindow()) {
    glm::ivec2 size = State().window->Size();
    return {size.x, size.y};
  }
  return State().headless;
}

bool Screen::FullScreen() { return HasWindow() ? State().window->IsFullscreen() : State().headlessFullScreen; }

bool Screen::SetResolution(int width, int height, bool fullScreen) {
  Resolution wanted{width, height};
  Resolution chosen = NearestResolution(Resolutions(), wanted);
  if (!(chosen == wanted))
    Log::Info("Resolution " + Text(wanted) + " is not offered by this screen; using " + Text(chosen));
  ScreenState& s = State();
  // Without an open window the change is just stored, so it cannot be refused.
  if (!HasWindow()) {
    s.headless = chosen;
    s.headlessFullScreen = fullScreen;
    return true;
  }
  return s.window->SetResolution(chosen.width, chosen.height, fullScreen);
}

int Screen::FrameCap() { return State().frameCap; }

void Screen::SetFrameCap(int framesPerSecond) {
  // Zero and negatives mean unlimited; otherwise 5 becomes 10 and 500 becomes 240.
  State().frameCap = framesPerSecond <= 0 ? 0 : std::clamp(framesPerSecond, 10, 240);
}

Resolution NearestResolution(const std::vector<Resolution>& offered, Resolution wanted) {
  if (offered.empty()) return wanted;
  auto cost = [&](const Resolution& r) {
    // Multiplying as double avoids int overflow for very large sizes.
    double pixels = std::abs(static_cast<double>(r.width) * r.height - static_cast<double>(wanted.width) * wanted.height);
    double shape = std::abs(static_cast<double>(r.width) / std::max(1, r.height) -
                            static_cast<double>(wanted.width) / std::max(1, wanted.height));
    // For a wanted 1280x720, 1024x768 costs 135168 + about 444444, while 1600x900 costs 518400 + 0
    // and wins despite its larger pixel gap.
    return pixels + shape * 1e6;  // a wrong shape costs about as much as a million pixels
  };
  return *std::min_element(offered.begin(), offered.end(),
                           [&](const Resolution& a, const Resolution& b) { return cost(a) < cost(b); });
}

}  // namespace rr
