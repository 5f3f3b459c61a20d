#pragma once
// The real back end on OpenAL Soft: one AL source per voice, one AL buffer per clip in use.
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioBackend.h"

namespace rr {

/// Opens the default device; null with `why` set when there is no device or no context.
std::unique_ptr<AudioBackend> OpenOpenAlBackend(std::string* why);

}  // namespace rr
