/*
 * Numbers each object from a process-wide counter that starts at 1.
 */
#include "platform/engine/Object.h"

namespace rr {
namespace {
std::uint64_t nextObjectId = 1;
}
Object::Object() : id(nextObjectId++) {}
}  // namespace rr
