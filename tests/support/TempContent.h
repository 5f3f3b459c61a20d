#pragma once
// A throwaway content directory for tests: write files into it, point Resources at it.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/content/Resources.h"

namespace rr::test {

class TempContent {
 public:
  TempContent() {
    dir = std::filesystem::temp_directory_path() /
          ("rr-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Resources::SetContentDirectory(dir.string());
  }
  ~TempContent() {
    Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
    std::filesystem::remove_all(dir);
  }
  /// Writes a file relative to the content directory.
  void Write(const std::string& rel, const std::string& text) {
    auto p = dir / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    Resources::Clear();
  }
  std::string Path() const { return dir.string(); }

 private:
  std::filesystem::path dir;
  static inline int counter = 0;
};

}  // namespace rr::test
