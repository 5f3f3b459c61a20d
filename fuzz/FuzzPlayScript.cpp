// Play scripts (--play FILE), parsed against the shipped named inputs.
#include "FuzzSupport.h"

#include "platform/input/InputConfig.h"
#include "platform/tools/PlayScript.h"

using namespace rr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Loaded once and shared by all inputs; the log echo is turned off here, before the first script
  // is parsed.
  static const InputConfig inputs = [] {
    Log::SetEcho(false);
    auto config = InputConfig::LoadFile(std::string(RR_SOURCE_DIR) + "/content/input/axes.json");
    if (!config) std::abort();
    return *config;
  }();
  std::string error;
  // The result and error are dropped, because a rejected script is a normal outcome.
  PlayScript::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.play", inputs, error);
  return 0;
}
