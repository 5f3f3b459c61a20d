#pragma once
// What every fuzz target shares: a scratch directory of its own (removed at exit), a copy of the
// shipped content in it, and an engine to build nodes in. libFuzzer calls the targets with
// arbitrary bytes; a target returns 0 and may only fail by crashing or by a sanitizer's report.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace rr::fuzz {

/// The process's scratch directory, with content/ a copy of the shipped content.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path d = std::filesystem::temp_directory_path() / ("rr-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    std::filesystem::copy(std::filesystem::path(RR_SOURCE_DIR) / "content", d / "content",
                          std::filesystem::copy_options::recursive);
    std::atexit([] { std::filesystem::remove_all(Scratch()); });
    return d;
  }();
  return dir;
}

/// The engine the targets build in, made once; the log stays quiet.
inline Engine& TheEngine() {
  static Engine* engine = [] {
    Log::SetEcho(false);
    Resources::SetContentDirectory((Scratch() / "content").string());
    auto* e = new Engine();
    e->OpenScene("Fuzz");
    return e;
  }();
  return *engine;
}

/// Writes bytes to a file, replacing it.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace rr::fuzz
