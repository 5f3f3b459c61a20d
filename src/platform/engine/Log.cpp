/*
 * Sends each line to the open file, stderr, the capture buffer and the listeners, in that order,
 * skipping what is not set. Info and Error both go through Write, and one state object, made on
 * first use, holds all the sinks. Stopping a capture empties its buffer, so Captured, Contains and
 * Count must be asked before that.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace rr {
namespace {

struct LogState {
  std::unique_ptr<std::ofstream> file;
  bool echo = false;
  bool capturing = false;
  std::vector<LogLine> captured;
  std::vector<std::pair<int, std::function<void(const LogLine&)>>> listeners;
  int nextListener = 1;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  LogLine line{level, std::string(text)};
  if (s.file) {
    *s.file << line.text << '\n';
    // Flushed line by line, so that the lines written so far are in the file if the process
    // crashes.
    s.file->flush();
  }
  if (s.echo) {
    std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "error: " : "", line.text.c_str());
  }
  if (s.capturing) s.captured.push_back(line);
  // A listener may add or remove listeners; iterate a copy.
  auto listeners = s.listeners;
  // A listener removed during this loop still gets the current line, and one that logs re-enters
  // Write.
  for (auto& [id, fn] : listeners) fn(line);
}

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  // The old file closes first, so a failed open leaves no file set.
  s.file.reset();
  if (path.empty()) return true;
  auto f = std::make_unique<std::ofstream>(path, std::ios::trunc);
  if (!*f) return false;
  s.file = std::move(f);
  return true;
}

void Log::SetEcho(bool on) { State().echo = on; }

void Log::StartCapture() {
  State().capturing = true;
  State().captured.clear();
}

void Log::StopCapture() {
  State().capturing = false;
  State().captured.clear();
}

const std::vector<LogLine>& Log::Captured() { return State().captured; }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

int Log::Count(std::string_view text) {
  int n = 0;
  for (auto& l : State().captured) n += l.text == text;
  return n;
}

int Log::AddListener(std::function<void(const LogLine&)> listener) {
  LogState& s = State();
  int id = s.nextListener++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  auto& l = State().listeners;
  std::erase_if(l, [id](auto& p) { return p.first == id; });
}

}  // namespace rr
