/*
 * Holds the name-to-type registry and the untyped half of field access. AddField wraps a field
 * type's plain functions with the field's byte offset; the record functions then run those
 * wrappers over a whole object to produce or take in JSON. References are not resolved while a
 * field is written: WriteReference queues them in the LoadContext, and ReferenceString makes the
 * text form of an object. Errors travel as strings, with empty meaning success.
 */
#include "platform/engine/TypeInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include "platform/engine/Json.h"

#include "platform/engine/FieldTraits.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/engine/Node.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Object.h"

namespace rr {
namespace {
// A local static, because registrations run while other files' globals are being initialized and
// may come before any global map here would exist.
std::map<std::string, const TypeInfo*>& Types() {
  static std::map<std::string, const TypeInfo*> types;
  return types;
}
}  // namespace

nlohmann::json FieldInfo::read(const void* object) const {
  nlohmann::json out;
  readInto(object, out);
  return out;
}

const nlohmann::json& FieldInfo::DefaultValue() const {
  // Returned by reference, so the null value for a field without a stored default has to outlive
  // the call.
  static const nlohmann::json kNone;
  return defaultJson ? *defaultJson : kNone;
}

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
  for (auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(const std::string& opName) const {
  for (auto& o : operations)
    if (o.name == opName) return &o;
  return nullptr;
}

std::string TypeInfo::FieldNames() const {
  std::string s;
  for (auto& f : fields) s += (s.empty() ? "" : ", ") + f.name;
  return s.empty() ? "none" : s;
}

void TypeRegistry::Add(const TypeInfo* type) {
  auto [it, inserted] = Types().emplace(type->name, type);
  // Adding the same TypeInfo again is harmless; only a different one under a taken name aborts.
  if (!inserted && it->second != type) {
    std::fprintf(stderr, "Two classes register the type name '%s': rename one of them.\n", type->name.c_str());
    std::abort();
  }
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  // The map is ordered, so the types come out sorted by name, whatever order they registered in.
  for (auto& [n, t] : Types()) out.push_back(t);
  return out;
}

// These match the extern template lines in TypeBuilder.h; files that use those types rely on them
// to link.
template struct FieldOpsFor<bool>;
template struct FieldOpsFor<int>;
template struct FieldOpsFor<float>;
template struct FieldOpsFor<std::string>;
template struct FieldOpsFor<glm::vec2>;
template struct FieldOpsFor<glm::vec3>;
template struct FieldOpsFor<glm::vec4>;
template struct FieldOpsFor<Handle<Node>>;
template struct FieldOpsFor<std::vector<Handle<Node>>>;

std::string WriteReference(JsonIn j, LoadContext& ctx, const std::string& pointer, void* handle,
                           std::string (*assign)(void* handle, const ResolvedRef& target), void (*reset)(void* handle)) {
  if (j.IsNull()) {
    reset(handle);
    return "";
  }
  if (!j.IsString()) return "expected a reference string (a node path, \"template:Name\" or \"asset:Name\")";
  // The lambda keeps the raw handle address, so the handle must not move or die before the
  // reference is resolved.
  ctx.DeferReference(pointer, j.String(), [handle, assign](const ResolvedRef& r) { return assign(handle, r); });
  return "";
}

void AddField(TypeInfo& info, const std::string& name, std::ptrdiff_t offset, const FieldOps& ops) {
  FieldInfo f;
  f.name = name;
  f.typeName = ops.name();
  auto read = ops.read;
  auto write = ops.write;
  auto copy = ops.copy;
  // For a field 24 bytes into its object, read gets o + 24. The object pointer must therefore
  // address the exact type the offset was measured in; Inherit casts to the base first.
  f.readInto = [read, offset](const void* o, nlohmann::json& out) { read(static_cast<const char*>(o) + offset, out); };
  f.write = [write, offset](void* o, const nlohmann::json& j, LoadContext& ctx, const std::string& pointer) {
    return write(static_cast<char*>(o) + offset, j, ctx, pointer);
  };
  f.copy = [copy, offset](const void* s, void* d, const CloneMap& map) {
    copy(static_cast<const char*>(s) + offset, static_cast<char*>(d) + offset, map);
  };
  info.fields.push_back(std::move(f));
}

void StoreFieldDefaults(TypeInfo& info, const void* sample) {
  // Runs after all fields are added. Inherited fields arrive with the base's defaults, which are
  // replaced here by the values this type's own constructor sets.
  for (auto& f : info.fields) f.defaultJson = std::make_shared<const nlohmann::json>(f.read(sample));
}

void ReadRecordFields(const TypeInfo& t, const void* record, JsonOut out) {
  out.Object();
  for (auto& f : t.fields) f.readInto(record, out.Member(f.name).Json());
}

std::string WriteRecordFields(const TypeInfo& t, void* record, JsonIn j, LoadContext& ctx, const std::string& pointer) {
  if (!j.IsObject()) return "expected an object of type " + t.name;
  return j.ForEachMember([&](const std::string& key, const nlohmann::json& value) -> std::string {
    const FieldInfo* f = t.FindField(key);
    std::string where = pointer + "/" + key;
    if (!f) return "@" + where + ": unknown field '" + key + "' of " + t.name + " (fields: " + t.FieldNames() + ")";
    std::string e = f->write(record, value, ctx, where);
    // A leading '@' marks an error that already names its place, so a nested record's deeper
    // pointer is kept. Otherwise it is added here: "expected a string" for key b under /a becomes
    // "@/a/b: expected a string".
    if (!e.empty()) return e[0] == '@' ? e : "@" + where + ": " + e;
    return "";
  });
}

std::string ReferenceString(const Object* object) {
  const Node* node = dynamic_cast<const Node*>(object);
  // A null object fails every cast and ends as the empty string; a component is named by its node.
  if (!node) {
    if (auto* c = dynamic_cast<const Component*>(object)) node = &c->GetNode();
  }
  if (node) {
    const Node* root = node;
    while (root->Parent()) root = root->Parent();
    if (!root->TemplateName().empty()) {
      std::string rel;
      // Built from the node upwards, each name put in front: Arm under Body in template Z gives
      // "/Arm", "/Body/Arm", then "template:Z/Body/Arm". The root itself gives just "template:Z".
      for (const Node* n = node; n != root; n = n->Parent()) rel = "/" + n->Name() + rel;
      return "template:" + root->TemplateName() + rel;
    }
    return node->Path();
  }
  if (auto* named = dynamic_cast<const Asset*>(object)) return "asset:" + named->ResourceName();
  return "";
}

}  // namespace rr
