/*
 * Moves text between disk and memory, reporting file errors through return values. Reads go
 * through binary streams, so bytes arrive unchanged; the write goes through a descriptor to a
 * temporary file that takes the target's name as its last step. The functions share no state.
 */
#include "platform/engine/TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace rr {
namespace {

// Reads errno, so it must run before another call can overwrite it.
std::string Failed(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  std::error_code ec;
  // Checked first because opening a directory as a stream can succeed and fail only on reading.
  if (std::filesystem::is_directory(path, ec)) return fail("is a directory; expected a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open the file");
  std::string text;
  char buffer[64 * 1024];
  // The last, partial read sets the fail state but still delivers bytes, hence the gcount test: a
  // 70000-byte file comes as 65536, then 4464.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Tested after each chunk, so the text passes the cap by one buffer at most.
    if (text.size() > kMaxTextFileBytes)
      return fail("larger than " + std::to_string(kMaxTextFileBytes >> 20) + " MB; expected a text file");
  }
  if (in.bad()) return fail("cannot read the file");
  return text;
}

std::optional<std::string> ReadTextFileStart(const std::string& path, std::size_t maxBytes, bool* truncated) {
  if (truncated) *truncated = false;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(maxBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(maxBytes));
  text.resize(static_cast<std::size_t>(in.gcount()));
  // A short read has already met the end. Only a full buffer needs the peek: with maxBytes 10, a
  // 10-byte file is not truncated, an 11-byte one is.
  if (truncated && text.size() == maxBytes) *truncated = in.peek() != std::char_traits<char>::eof();
  return text;
}

bool PathExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool WriteTextFileReplacing(const std::string& path, const std::string& text, std::string* error) {
  // POSIX calls rather than streams: a stream hides a failed flush of the last bytes, and only
  // fsync before the rename makes sure the new name never points at a half-written file.
  const std::string temporary = path + ".tmp";
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(Failed("create", temporary));
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Built before the cleanup, since close and unlink may change errno.
      const std::string message = Failed("write", temporary);
      ::close(fd);
      ::unlink(temporary.c_str());
      return fail(message);
    }
    // A write may take only part of the bytes; the loop continues from there.
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const std::string message = Failed("flush", temporary);
    ::close(fd);
    ::unlink(temporary.c_str());
    return fail(message);
  }
  if (::close(fd) != 0) {
    const std::string message = Failed("close", temporary);
    ::unlink(temporary.c_str());
    return fail(message);
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string message = Failed("replace " + path + " with", temporary);
    ::unlink(temporary.c_str());
    return fail(message);
  }
  return true;
}

}  // namespace rr
