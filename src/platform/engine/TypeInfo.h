#pragma once
// The field table: every component, data asset and plain record type declares its fields once
// (name, type, default) and its named operations. That one table serves content loading, cloning,
// dumps, named messages, UI listeners and error messages.
//
// A type declares itself like this:
//
//   class Spinner : public Component {
//     RR_TYPE(Spinner)
//    public:
//     float speed = 90.0f;
//     static void Describe(TypeBuilder<Spinner>& t) { t.Field("speed", &Spinner::speed); }
//   };
//   RR_REGISTER(Spinner)   // once, in Spinner.cpp
//
// This header and FieldTraits.h see the JSON library only through <nlohmann/json_fwd.hpp> and
// JsonView.h: every component includes them, and the full library would double the build.
#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace rr {

class Object;
class Node;
class Component;
struct TypeInfo;
template <class T>
class TypeBuilder;

/// Maps objects of a cloned tree to their copies; references found in it are redirected.
using CloneMap = std::unordered_map<const Object*, Object*>;

/// What a reference string in content resolved to: a node (scene path or template root) and/or
/// an object (a data asset or other resource).
struct ResolvedRef {
  Node* node = nullptr;      ///< the node named by the path, or the template's root
  Object* object = nullptr;  ///< the asset or resource named
};

/// Services that field readers need while content loads (reference resolution is deferred to the
/// second phase, after every field of the file has been assigned).
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// Queues resolution of a reference string; assign gets the target and returns an error text or "".
  virtual void DeferReference(const std::string& pointer, const std::string& reference,
                              std::function<std::string(const ResolvedRef&)> assign) = 0;
};

/// How a field's value reads from and writes to JSON, and copies itself when a tree is cloned.
struct FieldInfo {
  std::string name;       ///< field name as authored
  std::string typeName;   ///< for messages: "real", "integer", "node reference", …
  /// Stores the field's value of object as JSON in out.
  std::function<void(const void* object, nlohmann::json& out)> readInto;
  /// Returns an error text (empty on success); pointer is the field's JSON pointer for deferrals.
  std::function<std::string(void* object, const nlohmann::json& value, LoadContext& ctx,
                            const std::string& pointer)> write;
  std::function<void(const void* source, void* target, const CloneMap& map)> copy;
  std::shared_ptr<const nlohmann::json> defaultJson;  ///< the value a new object starts with

  /// The field's value of object as JSON (needs platform/engine/Json.h where it is called).
  nlohmann::json read(const void* object) const;
  /// The value a new object starts with (needs platform/engine/Json.h where it is called).
  const nlohmann::json& DefaultValue() const;
};

/// How one field value type reads, writes and copies a value at an address; one per type.
struct FieldOps {
  const char* (*name)();  ///< for messages
  void (*read)(const void* value, nlohmann::json& out);
  std::string (*write)(void* value, const nlohmann::json& j, LoadContext& ctx, const std::string& pointer);
  void (*copy)(const void* source, void* target, const CloneMap& map);
};

/// Adds the field `name` at byte `offset` of the object to info, handled by ops.
void AddField(TypeInfo& info, const std::string& name, std::ptrdiff_t offset, const FieldOps& ops);

/// A named operation callable by message or by an authored UI listener, with no argument or one.
struct OperationInfo {
  std::string name;       ///< operation name
  std::string argType;    ///< "" for none, else "int", "float", "string", "bool", …
  /// Calls the operation; returns false if the argument cannot convert.
  std::function<bool(void* object, const std::any& arg)> call;
};

/// A registered type.
struct TypeInfo {
  std::string name;                          ///< class name, as content writes it in "type"
  enum class Kind { Component, Asset, Record } kind = Kind::Record;  ///< what it is
  std::vector<FieldInfo> fields;             ///< in declaration order
  std::vector<OperationInfo> operations;     ///< named operations and message handlers
  std::function<std::shared_ptr<Object>()> create;  ///< components and assets: a new instance
  /// Casts an Object of this type to the pointer its field accessors take.
  std::function<void*(Object*)> fromObject;

  /// The field of that name, or null.
  const FieldInfo* FindField(const std::string& fieldName) const;
  /// The operation of that name, or null.
  const OperationInfo* FindOperation(const std::string& opName) const;
  /// The names of all fields, comma separated (for "expected one of" messages).
  std::string FieldNames() const;
};

/// All registered types by name.
class TypeRegistry {
 public:
  /// Adds a type; a second type of the same name is a programming error and aborts with a message.
  static void Add(const TypeInfo* type);
  /// The type of that name, or null.
  static const TypeInfo* Find(const std::string& name);
  /// Every registered type, sorted by name.
  static std::vector<const TypeInfo*> All();
};

/// Per-type JSON and copy behaviour of a field value: Name, Read, Write and Copy, specialised in
/// FieldTraits.h for every type content can author, and by modules for their own types.
template <class T, class Enable = void>
struct FieldTraits;

}  // namespace rr
