/*
 * Turns a listener authored in JSON into a call of a component's operation by name. Write parses
 * the object and defers its node paths; once the target resolves, CheckUiListener finds the
 * receiver and compares argument types, so a mismatch becomes a content error. InvokeUiListener
 * repeats that lookup through the same FindReceiver at each call, because components may have come
 * or gone since. Candidates then offers the argument, in more than one pointer type if need be,
 * until the operation accepts it. Component arguments rely on the shared table that
 * RegisterUiArgumentType fills.
 */
#include "platform/ui/UiListener.h"

#include "platform/engine/FieldJson.h"

#include "platform/engine/Log.h"

#include <unordered_map>
#include <vector>

namespace rr {
namespace {

// A function-local static is made on the first call, so a type may register during static
// initialisation without finding the map unbuilt.
std::unordered_map<std::string, std::function<std::any(Component*)>>& PointerMakers() {
  static std::unordered_map<std::string, std::function<std::any(Component*)>> makers;
  return makers;
}

// Both pointers are set or both are null, so callers test `operation` alone.
struct Receiver {
  Component* component = nullptr;
  const OperationInfo* operation = nullptr;
};

// The receiving component and operation on the node, or what is missing.
Receiver FindReceiver(const Node& node, const UiListener& l, std::string* problem) {
  for (const auto& c : node.Components()) {
    const TypeInfo* t = c->Type();
    if (!t || c->IsDestroying() || (!l.component.empty() && t->name != l.component)) continue;
    if (const OperationInfo* op = t->FindOperation(l.operation)) return {c.get(), op};
    // With a component name, the first live component of that type decides: if it lacks the
    // operation, the search ends here. Without a name the loop goes on to the next component.
    if (!l.component.empty()) {
      std::string names;
      for (const auto& o : t->operations) names += (names.empty() ? "" : ", ") + o.name;
      *problem = t->name + " on node '" + node.Name() + "' has no operation '" + l.operation +
                 "'; its operations are: " + (names.empty() ? "none" : names);
      return {};
    }
  }
  *problem = l.component.empty()
                 ? "no component on node '" + node.Name() + "' has an operation '" + l.operation + "'"
                 : "node '" + node.Name() + "' carries no " + l.component;
  return {};
}

// Names are compared, so a component of a derived type does not match. Null when the node is gone
// or has no live match.
Component* ArgumentComponent(const UiArgument& a) {
  Node* n = a.node.Get();
  if (!n) return nullptr;
  for (const auto& c : n->Components())
    if (c->Type() && c->Type()->name == a.componentType && !c->IsDestroying()) return c.get();
  return nullptr;
}

// The values to try, most exact first: an operation converts only what it can take.
std::vector<std::any> Candidates(const UiArgument& a, const std::any& eventValue) {
  switch (a.kind) {
    case UiArgument::Kind::None: return {eventValue};
    case UiArgument::Kind::Int: return {std::any(a.intValue)};
    case UiArgument::Kind::Real: return {std::any(a.realValue)};
    case UiArgument::Kind::String: return {std::any(a.text)};
    case UiArgument::Kind::Bool: return {std::any(a.boolValue)};
    case UiArgument::Kind::Node: return {std::any(a.node.Get())};
    // A `std::any` gives back only the exact type put in: one holding a Component* cannot be read
    // as a Slider*. The registered maker therefore supplies the exact pointer first, and the plain
    // Component* follows, also for types without a maker.
    case UiArgument::Kind::Component: {
      Component* c = ArgumentComponent(a);
      std::vector<std::any> out;
      auto maker = PointerMakers().find(a.componentType);
      if (c && maker != PointerMakers().end()) out.push_back(maker->second(c));
      out.push_back(std::any(c));
      return out;
    }
  }
  return {};
}

bool Fits(const std::string& argType, UiArgument::Kind kind) {
  using K = UiArgument::Kind;
  if (kind == K::None) return true;  // the event's value, checked when it is raised
  if (argType.empty()) return false;
  // Integers and reals pass for each other here, so an authored 2 suits a float parameter; the
  // conversion is left to the operation's `call`.
  if (argType == "int" || argType == "float") return kind == K::Int || kind == K::Real;
  if (argType == "string") return kind == K::String;
  if (argType == "bool") return kind == K::Bool;
  return kind == K::Node || kind == K::Component;
}

std::string Describe(const UiListener& l) {
  Node* n = l.target.Get();
  return "UI listener '" + l.operation + "' on '" + (n ? n->Path() : std::string("(gone)")) + "'";
}

}  // namespace

void RegisterUiArgumentType(const std::string& typeName, std::function<std::any(Component*)> toPointer) {
  PointerMakers()[typeName] = std::move(toPointer);
}

std::string CheckUiListener(const UiListener& l) {
  Node* node = l.target.Get();
  if (!node) return "expected a target node";
  std::string problem;
  Receiver r = FindReceiver(*node, l, &problem);
  if (!r.operation) return problem;
  if (!Fits(r.operation->argType, l.argument.kind))
    return "operation '" + l.operation + "' takes " +
           (r.operation->argType.empty() ? std::string("no argument") : "an argument of type " + r.operation->argType) +
           "; change or remove \"argument\"";
  return "";
}

void InvokeUiListener(const UiListener& l, const std::any& eventValue) {
  Node* node = l.target.Get();
  if (!node) {
    Log::Error(Describe(l) + ": the target node is gone");
    return;
  }
  std::string problem;
  Receiver r = FindReceiver(*node, l, &problem);
  if (!r.operation) {
    Log::Error(Describe(l) + ": " + problem);
    return;
  }
  // `call` takes an untyped pointer, so the component's own type information makes it from the
  // Component pointer.
  void* object = r.component->Type()->fromObject(r.component);
  // The event's value is dropped here, which lets a slider's change event call an operation
  // without a parameter.
  if (r.operation->argType.empty()) {
    r.operation->call(object, {});
    return;
  }
  // A false from `call` means the value was not taken, and the next one is tried. Empty values are
  // skipped, so an event that passes nothing ends at the error below.
  for (const std::any& value : Candidates(l.argument, eventValue))
    if (value.has_value() && r.operation->call(object, value)) return;
  Log::Error(Describe(l) + ": operation takes an argument of type " + r.operation->argType +
             "; author an \"argument\" of that type, or bind it to an event that passes one");
}

void FieldTraits<UiListener>::Read(const UiListener& l, JsonOut out) {
  nlohmann::json& j = out.Json();
  j = {{"target", FieldToJson(l.target)}, {"operation", l.operation}};
  // Left out when empty, so that reading it back keeps the rule of the first component with the
  // operation.
  if (!l.component.empty()) j["component"] = l.component;
  const UiArgument& a = l.argument;
  switch (a.kind) {
    case UiArgument::Kind::None: break;
    case UiArgument::Kind::Int: j["argument"] = a.intValue; break;
    case UiArgument::Kind::Real: j["argument"] = a.realValue; break;
    case UiArgument::Kind::String: j["argument"] = a.text; break;
    case UiArgument::Kind::Bool: j["argument"] = a.boolValue; break;
    case UiArgument::Kind::Node: j["argument"] = {{"node", FieldToJson(a.node)}}; break;
    case UiArgument::Kind::Component:
      j["argument"] = {{"node", FieldToJson(a.node)}, {"component", a.componentType}};
      break;
  }
}

std::string FieldTraits<UiListener>::Write(UiListener& l, JsonIn in, LoadContext& ctx,
                                           const std::string& pointer) {
  const nlohmann::json& j = in.Json();
  if (!j.is_object()) return "expected a listener {\"target\", \"operation\", \"component\", \"argument\"}";
  for (auto& [key, value] : j.items())
    if (key != "target" && key != "component" && key != "operation" && key != "argument")
      return "@" + pointer + "/" + key + ": unknown field '" + key +
             "' of a listener; expected one of: target, component, operation, argument";
  if (!j.contains("operation") || !j["operation"].is_string())
    return "@" + pointer + "/operation: expected the name of an operation";
  if (!j.contains("target") || !j["target"].is_string())
    return "@" + pointer + "/target: expected the path of the node that receives the call";
  if (j.contains("component") && !j["component"].is_string())
    return "@" + pointer + "/component: expected a component type name";
  // The checks above return before `l` is touched. The reset keeps an earlier component name or
  // argument from surviving when the new JSON leaves it out.
  l = UiListener{};
  l.operation = j["operation"].get<std::string>();
  l.component = j.value("component", "");
  if (j.contains("argument")) {
    const nlohmann::json& a = j["argument"];
    const std::string where = pointer + "/argument";
    UiArgument& arg = l.argument;
    // Integers are tested before numbers in general, since `is_number` is true for both: 2 becomes
    // Int, 2.0 becomes Real. The size test on the object form refuses extra keys, so a misspelt
    // "component" is an error instead of a plain node argument.
    if (a.is_boolean()) { arg.kind = UiArgument::Kind::Bool; arg.boolValue = a.get<bool>(); }
    else if (a.is_number_integer()) { arg.kind = UiArgument::Kind::Int; arg.intValue = a.get<int>(); }
    else if (a.is_number()) { arg.kind = UiArgument::Kind::Real; arg.realValue = a.get<float>(); }
    else if (a.is_string()) { arg.kind = UiArgument::Kind::String; arg.text = a.get<std::string>(); }
    else if (a.is_object() && a.contains("node") && a["node"].is_string() &&
             (!a.contains("component") || a["component"].is_string()) && a.size() == (a.contains("component") ? 2u : 1u)) {
      arg.kind = a.contains("component") ? UiArgument::Kind::Component : UiArgument::Kind::Node;
      arg.componentType = a.value("component", "");
      UiArgument* target = &arg;
      // The callback keeps a pointer into `l`, so the listener must stay at its address until the
      // deferred references have been resolved.
      ctx.DeferReference(where + "/node", a["node"].get<std::string>(), [target](const ResolvedRef& r) -> std::string {
        if (!r.node) return "expected a node";
        target->node = r.node;
        if (target->kind == UiArgument::Kind::Component && !ArgumentComponent(*target))
          return "node '" + r.node->Name() + "' carries no " + target->componentType;
        return "";
      });
    } else {
      return "@" + where +
             ": expected an integer, a real, a string, true/false, {\"node\": path} or {\"node\": path, \"component\": type}";
    }
  }
  UiListener* listener = &l;
  // The check reads the target but only the kind of the argument, so the two deferred references
  // may resolve in either order.
  ctx.DeferReference(pointer + "/target", j["target"].get<std::string>(), [listener](const ResolvedRef& r) -> std::string {
    if (!r.node) return "expected a node";
    listener->target = r.node;
    return CheckUiListener(*listener);
  });
  return "";
}

void FieldTraits<UiListener>::Copy(const UiListener& s, UiListener& d, const CloneMap& map) {
  // The assignment brings over handles to the source's nodes; both are then copied again through
  // the clone map.
  d = s;
  FieldTraits<Handle<Node>>::Copy(s.target, d.target, map);
  FieldTraits<Handle<Node>>::Copy(s.argument.node, d.argument.node, map);
}

}  // namespace rr
