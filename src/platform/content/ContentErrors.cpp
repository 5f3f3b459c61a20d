/*
 * Logs content errors and keeps their count and first line in one state shared by the whole
 * process.
 */
#include "platform/content/ContentErrors.h"

#include "platform/engine/Log.h"

namespace rr {
namespace {

struct State {
  int count = 0;
  std::string first;
};

State& TheState() {
  static State s;
  return s;
}

}  // namespace

void ContentErrors::Report(const std::string& line) {
  State& s = TheState();
  // Post-increment: only the first report since a Reset sees zero here.
  if (s.count++ == 0) s.first = line;
  Log::Error(line);
}

int ContentErrors::Count() { return TheState().count; }

const std::string& ContentErrors::First() { return TheState().first; }

void ContentErrors::Reset() { TheState() = State{}; }

}  // namespace rr
