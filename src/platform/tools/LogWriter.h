#pragma once
// Writes log lines when content asks: an authored UI listener or a named message calls its
// operations ("Info" and "Error", one text argument). Play scripts wait for such lines
// (`wait until "Start pressed"`), so a screen can say what happened without game code.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// A component whose operations write log lines.
class LogWriter : public Component {
  RR_TYPE(LogWriter)
 public:
  std::string prefix;  ///< put before every line written ("" for none)
  /// Writes an information line.
  void Info(std::string text);
  /// Writes an error line.
  void Error(std::string text);
};

}  // namespace rr
