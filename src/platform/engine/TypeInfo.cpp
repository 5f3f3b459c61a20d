#include "platform/engine/TypeInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/Node.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Object.h"

namespace rr {
namespace {
std::map<std::string, const TypeInfo*>& Types() {
  static std::map<std::string, const TypeInfo*> types;
  return types;
}
}  // namespace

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
  for (auto& [n, t] : Types()) out.push_back(t);
  return out;
}

std::string ReferenceString(const Object* object) {
  const Node* node = dynamic_cast<const Node*>(object);
  if (!node) {
    if (auto* c = dynamic_cast<const Component*>(object)) node = &c->GetNode();
  }
  if (node) {
    const Node* root = node;
    while (root->Parent()) root = root->Parent();
    if (!root->TemplateName().empty()) {
      std::string rel;
      for (const Node* n = node; n != root; n = n->Parent()) rel = "/" + n->Name() + rel;
      return "template:" + root->TemplateName() + rel;
    }
    return node->Path();
  }
  if (auto* named = dynamic_cast<const Asset*>(object)) return "asset:" + named->ResourceName();
  return "";
}

}  // namespace rr
