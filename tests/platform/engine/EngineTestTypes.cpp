/*
 * Keeps the shared journal as a function-local static, built on the first call, and registers
 * Recorder's fields and operations by name; its two std::function members are not listed.
 */
#include "EngineTestTypes.h"

namespace rr::test {

std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

void Recorder::Describe(TypeBuilder<Recorder>& t) {
  t.Field("label", &Recorder::label)
      .Field("counter", &Recorder::counter)
      .Field("target", &Recorder::target)
      .Field("peer", &Recorder::peer)
      .Field("list", &Recorder::list)
      .Operation("Bump", &Recorder::Bump)
      .Operation("Ping", &Recorder::Ping);
}
RR_REGISTER(Recorder)

}  // namespace rr::test
