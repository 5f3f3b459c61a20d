#pragma once
// The common base of nodes, components and data assets: what a weak handle can point at.
#include <cstdint>
#include <memory>
#include <string>

namespace rr {

struct TypeInfo;

/// Base of everything a handle can refer to. Owned through shared pointers by its owner only.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Unique id for the process's lifetime; never reused.
  std::uint64_t Id() const { return id; }
  /// The registered type; nodes and unregistered classes answer null.
  virtual const TypeInfo* Type() const { return nullptr; }

 private:
  std::uint64_t id;
};

}  // namespace rr
