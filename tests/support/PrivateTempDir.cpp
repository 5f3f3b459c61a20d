// Every test process writes under a directory of its own: TMPDIR points into a fresh mkdtemp
// directory before any test runs, so std::filesystem::temp_directory_path(), mkdtemp patterns
// built on it and the game binaries the tests start all stay out of the shared /tmp, and two
// users (or two runs) never meet on a file name. The directory goes when the process ends; set
// RR_KEEP_TEST_FILES=1 to keep it (screenshots to look at), and its path is printed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class PrivateTempDir {
 public:
  PrivateTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/rr-tests-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("rr_tests: cannot make a private temporary directory");
      std::exit(2);
    }
    dir_ = pattern;
    ::setenv("TMPDIR", dir_.c_str(), 1);
  }
  ~PrivateTempDir() {
    if (const char* keep = std::getenv("RR_KEEP_TEST_FILES"); keep && *keep && *keep != '0') {
      std::fprintf(stderr, "rr_tests: test files kept in %s\n", dir_.c_str());
      return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

 private:
  std::string dir_;
};

const PrivateTempDir privateTempDir;

}  // namespace
