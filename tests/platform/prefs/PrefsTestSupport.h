#pragma once
// Shared by the preference-store tests: a scratch data directory and the log's error lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace rr {

/// A fresh directory under the test temp dir, removed afterwards; the log is captured meanwhile.
class PrefsDirTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "rr-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::string DbPath() const { return (dir / "prefs.db").string(); }

  static std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    for (const LogLine& l : Log::Captured()) {
      if (l.level == LogLevel::Error) lines.push_back(l.text);
    }
    return lines;
  }

  static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  /// Names in dir beginning with prefix, sorted.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir;
};

}  // namespace rr
