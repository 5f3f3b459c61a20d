/*
 * Turns scenes into JSON by walking each node tree twice: NodeContent builds the nested form that
 * can be loaded, and NodeState adds a flat list of world poses and active flags. Component fields
 * are read through the registered type information. Build joins all scenes and Write puts the
 * result in a file. Numbers are tidied on the finished JSON, so the walking code need not care how
 * floats print.
 */
#include "platform/tools/SceneDump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldJson.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace rr {
namespace {
using nlohmann::json;

json Vec3(const glm::vec3& v) { return FieldToJson(v); }

// Fields hold floats; written as doubles they print as 0.10000000149011612. A value that is a
// float exactly is written with the float's shortest digits instead, which read back as the same
// float, so dumps stay readable and still load to identical values.
void TidyNumbers(json& j) {
  if (j.is_number_float()) {
    double d = j.get<double>();
    float f = static_cast<float>(d);
    // Infinities, NaN and doubles that no float equals stay as they are, so no precision is lost.
    if (!std::isfinite(d) || static_cast<double>(f) != d) return;
    char text[32];
    // For the float nearest 0.1 this gives "0.1"; parsed as a double, it prints just as short. One
    // byte is kept free for the terminator.
    auto result = std::to_chars(text, text + sizeof text - 1, f);
    *result.ptr = '\0';
    j = std::strtod(text, nullptr);
  } else if (j.is_structured()) {
    for (auto& child : j) TidyNumbers(child);
  }
}

// Appends to one list shared by the whole walk, a parent before its children.
json NodeState(const Node& node, json& out) {
  json components = json::array();
  for (auto& c : node.Components()) {
    // Components on their way out are still in the node's list; both sections leave them out.
    if (c->IsDestroying()) continue;
    const TypeInfo* t = c->Type();
    components.push_back({{"type", t ? t->name : std::string("(unregistered)")},
                          {"enabled", c->IsEnabled()},
                          {"activeAndEnabled", c->IsActiveAndEnabled()}});
  }
  out.push_back({{"path", node.Path()},
                 {"activeSelf", node.ActiveSelf()},
                 {"activeInHierarchy", node.ActiveInHierarchy()},
                 {"position", Vec3(node.Position())},
                 {"rotation", Vec3(node.EulerAngles())},
                 {"scale", Vec3(node.LossyScale())},
                 {"components", std::move(components)}});
  for (size_t i = 0; i < node.ChildCount(); ++i) NodeState(node.Child(i), out);
  return out;
}

json SceneJson(const Scene& scene) {
  json nodes = json::array();
  // All roots add to this one array, while each root gets its own tree in nodes.
  json state = json::array();
  for (auto& root : scene.Roots()) {
    nodes.push_back(SceneDump::NodeContent(*root));
    NodeState(*root, state);
  }
  return {{"name", scene.Name()},
          {"buildIndex", scene.BuildIndex()},
          {"kept", scene.IsKeptScene()},
          {"content", {{"format", 1}, {"nodes", std::move(nodes)}}},
          {"state", std::move(state)}};
}

}  // namespace

json SceneDump::ComponentContent(const Component& component) {
  const TypeInfo* t = component.Type();
  // Null also covers a type that is not registered as a component or cannot convert the object
  // pointer.
  if (!t || t->kind != TypeInfo::Kind::Component || !t->fromObject) return nullptr;
  json j = {{"type", t->name}, {"enabled", component.IsEnabled()}};
  // The field readers take the pointer fromObject returns, not the Component pointer. The cast
  // only fits its signature.
  const void* object = t->fromObject(const_cast<Component*>(&component));
  // A field named "type" or "enabled" would replace the entry set above.
  for (auto& f : t->fields) j[f.name] = f.read(object);
  return j;
}

json SceneDump::NodeContent(const Node& node) {
  json j = {{"name", node.Name()}, {"tag", node.Tag()}};
  const std::string& layerName = Layers::LayerName(node.Layer());
  // The name is written only if it leads back to the same number. An unnamed layer, or one whose
  // name resolves to another layer, is written as its number.
  if (!layerName.empty() && Layers::NameToLayer(layerName) == node.Layer()) j["layer"] = layerName;
  else j["layer"] = node.Layer();
  j["active"] = node.ActiveSelf();
  j["position"] = Vec3(node.LocalPosition());
  j["rotation"] = Vec3(node.LocalEulerAngles());
  j["scale"] = Vec3(node.LocalScale());
  json components = json::array();
  for (auto& c : node.Components()) {
    if (c->IsDestroying()) continue;
    json cj = ComponentContent(*c);
    if (!cj.is_null()) components.push_back(std::move(cj));
  }
  j["components"] = std::move(components);
  json children = json::array();
  for (size_t i = 0; i < node.ChildCount(); ++i) children.push_back(NodeContent(node.Child(i)));
  j["children"] = std::move(children);
  // Children were already tidied by their own calls. A second pass changes nothing: the double 0.1
  // no longer equals a float, and 0.5 gives 0.5 again.
  TidyNumbers(j);
  return j;
}

json SceneDump::Build(Engine& engine) {
  json scenes = json::array();
  for (Scene* s : engine.Scenes()) scenes.push_back(SceneJson(*s));
  scenes.push_back(SceneJson(engine.KeptScene()));
  json j = {{"format", 1},
            {"frame", Time::FrameCount()},
            {"time", Time::Now()},
            {"activeScene", engine.ActiveScene() ? engine.ActiveScene()->Name() : std::string()},
            {"scenes", std::move(scenes)}};
  // Covers what NodeContent did not reach: the state lists and the time.
  TidyNumbers(j);
  return j;
}

bool SceneDump::Write(Engine& engine, const std::string& path, std::string& error) {
  // Opening empties an existing file at once, before the dump is built.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << Build(engine).dump(2) << "\n";
  // One test serves both a file that did not open and a write that the stream reported as failed.
  if (!out) {
    error = "cannot write the dump file '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace rr
