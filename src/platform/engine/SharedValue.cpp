/*
 * Keeps one permanent copy of each distinct text in a locked set, so equal SharedStrings hold
 * equal pointers.
 */
#include "platform/engine/SharedValue.h"

#include <mutex>
#include <unordered_set>

namespace rr {

const std::string& InternString(const std::string& text) {
  static std::mutex guard;
  static auto* texts = new std::unordered_set<std::string>;  // elements never move; kept to the end
  std::lock_guard<std::mutex> lock(guard);
  return *texts->insert(text).first;
}

SharedString::SharedString() {
  // Interned once, so later default constructions skip the lock.
  static const std::string* const kEmpty = &InternString("");
  text = kEmpty;
}

template struct FieldOpsFor<SharedString>;

}  // namespace rr
