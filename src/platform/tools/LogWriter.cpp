/*
 * Registers a component whose two named operations write their text, with the prefix field in
 * front, to the engine's log.
 */
#include "platform/tools/LogWriter.h"

#include "platform/engine/Log.h"

namespace rr {

void LogWriter::Describe(TypeBuilder<LogWriter>& t) {
  t.Field("prefix", &LogWriter::prefix).Operation("Info", &LogWriter::Info).Operation("Error", &LogWriter::Error);
}
RR_REGISTER(LogWriter)

void LogWriter::Info(std::string text) { Log::Info(prefix + text); }

void LogWriter::Error(std::string text) { Log::Error(prefix + text); }

}  // namespace rr
