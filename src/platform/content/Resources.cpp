/*
 * Turns JSON files of the content directory into node trees and assets. A load parses the file,
 * builds its objects while setting references aside, and resolves those last, which may load
 * further templates or assets. Errors gather in a list with file and JSON pointer, and a single
 * one fails the whole file. Loaded templates and assets stay in one process-wide cache that owns
 * them, while scenes are built afresh, at once or in steps. The cache has no lock; only the
 * reading and parsing of a scene file may run on a worker.
 */
#include "platform/content/Resources.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <limits>
#include <map>
#include "platform/engine/Json.h"
#include <set>

#include "platform/content/ContentErrors.h"
#include "platform/content/ResourceName.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TextFile.h"
#include "platform/engine/TypeInfo.h"

namespace rr {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The error texts in ParseJsonFile spell this number out, so change them together with it.
constexpr int kFormatVersion = 1;
// Deeper hierarchies than these are authoring mistakes, and unbounded ones would overflow the
// stack of the recursive parse and clone.
constexpr int kMaxNodeDepth = 64;
constexpr size_t kMaxTemplateNesting = 16;

// Holds what has loaded successfully, plus the reasons for what has not. A failed name gets no
// entry in templates or assets, so the next request for it reads the file again; only the logging
// is held back, through reported.
struct Cache {
  std::string dir = std::string(RR_SOURCE_DIR) + "/content";
  std::map<std::string, std::shared_ptr<Node>> templates;
  std::map<std::string, std::shared_ptr<rr::Asset>> assets;
  std::set<std::string> reported;  // names whose failure was logged already
  std::map<std::string, std::string> whyFailed;  // "template:NAME" -> its first error, for includers
  std::vector<std::string> buildList;
  bool buildListRead = false;
  std::vector<std::string> loadingTemplates;  // templates being parsed, outermost first
};

Cache& TheCache() {
  static Cache c;
  return c;
}

// Escapes a key for use in a JSON Pointer, where '/' separates the parts and '~' starts an escape:
// "a/b~c" becomes "a~1b~0c".
std::string PointerEscape(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

// Reads a file of a content directory and parses it; syntax errors name line and column.
// Touches nothing shared, so it may run on a worker thread.
bool ParseJsonFile(const std::string& relPath, const std::string& dir, json& out, std::vector<ContentError>& errors) {
  fs::path full = fs::path(dir) / relPath;
  std::string why;
  std::optional<std::string> read = ReadTextFile(full.string(), &why);
  if (!read) {
    std::error_code ec;
    // A missing file is told apart from one that exists but cannot be read, for which
    // ReadTextFile's own reason is shown. The error_code overload keeps exists from throwing.
    errors.push_back({relPath, "", fs::exists(full, ec) ? why : "file not found in content directory " + dir});
    return false;
  }
  const std::string& text = *read;
  try {
    out = json::parse(text);
  } catch (const json::parse_error& e) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    errors.push_back({relPath, "", "JSON syntax error at line " + std::to_string(line) + ", column " +
                                       std::to_string(col) + ": expected valid JSON"});
    return false;
  } catch (const json::exception&) {
    // nlohmann reports a number beyond double range (1e400) as out_of_range, not as a syntax error.
    errors.push_back({relPath, "", "a number is out of range; expected valid JSON with finite numbers"});
    return false;
  }
  if (!out.is_object()) {
    errors.push_back({relPath, "", "expected a JSON object at the top"});
    return false;
  }
  if (!out.contains("format")) {
    errors.push_back({relPath, "/format", "missing format version; add \"format\": 1"});
    return false;
  }
  if (out["format"] != kFormatVersion) {
    errors.push_back({relPath, "/format", "unsupported format version; expected 1"});
    return false;
  }
  return true;
}

// Reads a file of the content directory in use and parses it.
bool ReadJson(const std::string& relPath, json& out, std::vector<ContentError>& errors) {
  return ParseJsonFile(relPath, TheCache().dir, out, errors);
}

// "template 'X' does not load (its first error)", for the file that needed it; the reason is given
// once per file, however often the file names X.
std::string WhyFailed(const std::string& key, std::set<std::string>& told) {
  // Keys look like "template:Crate" or "asset:Crate", and give "template 'Crate' does not load".
  // The reason follows only if one is recorded and this is the first time the file in hand asks
  // for that key; told is marked at the same moment.
  size_t colon = key.find(':');
  std::string text = key.substr(0, colon) + " '" + key.substr(colon + 1) + "' does not load";
  auto it = TheCache().whyFailed.find(key);
  if (it == TheCache().whyFailed.end() || !told.insert(key).second) return text;
  return text + " (" + it->second + ")";
}

// One file's load: fields first, references after.
class FileLoader : public LoadContext {
 public:
  explicit FileLoader(std::string file) : file(std::move(file)) {}

  std::string file;
  std::vector<ContentError> errors;
  std::vector<std::shared_ptr<Node>> roots;  // scene roots, or the template root
  bool isTemplate = false;
  std::set<std::string> told;  // resources whose failure this file has explained already

  // Field readers call this instead of looking the target up at once, because the node they name
  // may not be built yet. The assign function runs later, in ResolveAll, so whatever it captures
  // must live until then.
  void DeferReference(const std::string& pointer, const std::string& reference,
                      std::function<std::string(const ResolvedRef&)> assign) override {
    deferred.push_back({pointer, reference, std::move(assign)});
  }

  void Error(const std::string& pointer, const std::string& message) { errors.push_back({file, pointer, message}); }

  // A field reader's error may carry a deeper pointer as "@/pointer: message".
  void FieldError(const std::string& pointer, const std::string& e) {
    if (e.empty()) return;
    // The pointer after '@' replaces the field's own pointer and does not extend it, so a reader
    // has to give it whole: "@/size/1: expected a number" is reported at "/size/1".
    if (e[0] == '@') {
      size_t colon = e.find(": ");
      Error(e.substr(1, colon - 1), colon == std::string::npos ? e : e.substr(colon + 2));
    } else {
      Error(pointer, e);
    }
  }

  void AssignFields(const TypeInfo& type, void* object, const json& j, const std::string& pointer,
                    const std::set<std::string>& skip) {
    // A bad field does not end the loop. An unknown key, a returned error and a thrown type error
    // each add an entry and the next key is tried, so that one load shows as many of the file's
    // mistakes as it can.
    for (auto& [key, value] : j.items()) {
      if (skip.count(key)) continue;
      const FieldInfo* f = type.FindField(key);
      std::string where = pointer + "/" + PointerEscape(key);
      if (!f) {
        Error(where, "unknown field '" + key + "' of " + type.name + "; expected one of: " + type.FieldNames());
        continue;
      }
      try {
        FieldError(where, f->write(object, value, *this, where));
      } catch (const json::exception& e) {
        Error(where, std::string("expected a value of the field's type (") + e.what() + ")");
      }
    }
  }

  // A reader that takes a JSON value for the wrong type throws; that is one more error of the file,
  // never the end of the game.
  std::shared_ptr<Node> ParseNode(const json& j, const std::string& pointer) {
    try {
      return ParseNodeAt(j, pointer, 1);
    } catch (const json::exception& e) {
      Error(pointer, std::string("unexpected JSON value (") + e.what() + ")");
      return nullptr;
    }
  }

  // One node without its children, which a stepped scene load builds as steps of their own.
  std::shared_ptr<Node> ParseNodeAlone(const json& j, const std::string& pointer, int depth) {
    try {
      return ParseNodeAt(j, pointer, depth, false);
    } catch (const json::exception& e) {
      Error(pointer, std::string("unexpected JSON value (") + e.what() + ")");
      return nullptr;
    }
  }

  // Returns null when no node can be made: the value is not an object, the depth is over the
  // limit, or the template does not load. Other mistakes are recorded and the node is still
  // returned, so that its remaining keys get checked too; the recorded error fails the file in the
  // end.
  std::shared_ptr<Node> ParseNodeAt(const json& j, const std::string& pointer, int depth, bool withChildren = true) {
    if (!j.is_object()) {
      Error(pointer, "expected a node object");
      return nullptr;
    }
    // The root of a file has depth 1, so 64 levels are accepted and the 65th is refused. The count
    // starts again in each file, and nodes copied from a template do not add to it.
    if (depth > kMaxNodeDepth) {
      Error(pointer, "nodes nested more than " + std::to_string(kMaxNodeDepth) +
                         " deep in \"children\"; expected a flatter hierarchy");
      return nullptr;
    }
    static const std::set<std::string> kKeys = {"template", "name", "tag", "layer", "active", "position",
                                                "rotation", "scale", "components", "children"};
    for (auto& [key, value] : j.items())
      if (!kKeys.count(key))
        Error(pointer + "/" + PointerEscape(key),
              "unknown node key '" + key + "'; expected template, name, tag, layer, active, position, rotation, "
              "scale, components or children");
    std::shared_ptr<Node> node;
    if (j.contains("template")) {
      // A copy of a template; the keys beside it replace the template's values or add to them.
      if (!j["template"].is_string()) {
        Error(pointer + "/template", "expected the name of a template that loads");
        return nullptr;
      }
      std::string included = j["template"].get<std::string>();
      // This has to come before the load. A template enters the cache only when its node tree is
      // complete, so two templates that include each other would otherwise load one another
      // without end.
      if (std::string e = IncludeError(included); !e.empty()) {
        Error(pointer + "/template", e);
        return nullptr;
      }
      Node* source = Resources::Template(included);
      if (!source) {
        // The template's own errors have gone to the log under its own name. This file adds one
        // error, with the first of those as the reason.
        Error(pointer + "/template", "expected the name of a template that loads; " + WhyFailed("template:" + included, told));
        return nullptr;
      }
      // The cached template is the source of later copies too, so the keys below must be applied
      // to the clone and not to source.
      node = Engine::Clone(*source);
      if (j.contains("name") && j["name"].is_string()) node->SetName(j["name"].get<std::string>());
    } else {
      // A name that is not a string is reported below; the node still gets one to carry on with.
      node = Node::Make(j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "Node");
    }
    if (j.contains("name") && !j["name"].is_string()) Error(pointer + "/name", "expected a string");
    if (j.contains("tag")) {
      if (j["tag"].is_string()) node->SetTag(j["tag"].get<std::string>());
      else Error(pointer + "/tag", "expected a string");
    }
    if (j.contains("layer")) {
      const json& l = j["layer"];
      if (l.is_string()) {
        int index = Layers::NameToLayer(l.get<std::string>());
        if (index < 0) Error(pointer + "/layer", "unknown layer '" + l.get<std::string>() + "'; expected a layer name of physics/layers.json");
        else node->SetLayer(index);
      } else if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) {
        node->SetLayer(l.get<int>());
      } else {
        Error(pointer + "/layer", "expected a layer name or an index 0..31");
      }
    }
    if (j.contains("active")) {
      if (j["active"].is_boolean()) node->SetActive(j["active"].get<bool>());
      else Error(pointer + "/active", "expected a boolean");
    }
    auto vec3 = [&](const char* key, glm::vec3 fallback) {
      if (!j.contains(key)) return fallback;
      glm::vec3 v = fallback;
      std::string e = VecTraits<3>::Write(v, j[key]);
      if (!e.empty()) Error(pointer + "/" + key, e);
      return v;
    };
    // Without a "position" key this writes back the value the node already has, so a template's
    // position survives. Scale works the same way.
    node->SetLocalPosition(vec3("position", node->LocalPosition()));
    // Rotation is set only when the key is there. Its fallback is zero and not the current
    // rotation, so an unconditional call would wipe the rotation that came from a template.
    if (j.contains("rotation")) node->SetLocalEulerAngles(vec3("rotation", glm::vec3(0.0f)));
    node->SetLocalScale(vec3("scale", node->LocalScale()));
    if (j.contains("components")) {
      const json& cs = j["components"];
      if (!cs.is_array()) {
        Error(pointer + "/components", "expected an array of components");
      } else {
        for (size_t i = 0; i < cs.size(); ++i) ParseComponent(*node, cs[i], pointer + "/components/" + std::to_string(i));
      }
    }
    if (j.contains("children")) {
      const json& ch = j["children"];
      if (!ch.is_array()) {
        Error(pointer + "/children", "expected an array of nodes");
      } else if (withChildren) {
        for (size_t i = 0; i < ch.size(); ++i) {
          auto child = ParseNodeAt(ch[i], pointer + "/children/" + std::to_string(i), depth + 1);
          // A child that could not be built is left out; its error is already in the list.
          if (child) child->SetParent(node.get(), false);
        }
      }
    }
    return node;
  }

  void ParseComponent(Node& node, const json& j, const std::string& pointer) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
      Error(pointer, "expected a component object with a \"type\" string");
      return;
    }
    std::string typeName = j["type"].get<std::string>();
    const TypeInfo* t = TypeRegistry::Find(typeName);
    // The kind must be checked before the cast below, which is a static one and does not verify
    // that the created object is a Component.
    if (!t || t->kind != TypeInfo::Kind::Component || !t->create) {
      Error(pointer + "/type", "unknown component type '" + typeName + "'; expected a registered component class");
      return;
    }
    auto obj = t->create();
    auto comp = std::static_pointer_cast<Component>(obj);
    if (j.contains("enabled")) {
      if (j["enabled"].is_boolean()) comp->SetEnabled(j["enabled"].get<bool>());
      else Error(pointer + "/enabled", "expected a boolean");
    }
    // "type" and "enabled" are handled above and are not looked up as fields, hence the skip list.
    // The component is attached after its fields are written, so the node receives it filled in,
    // apart from the references that ResolveAll assigns.
    AssignFields(*t, t->fromObject(obj.get()), j, pointer, {"type", "enabled"});
    node.Attach(comp);
  }

  // Why a template may not be included here: a bad name, a cycle, or too deep a chain; "" if it may.
  static std::string IncludeError(const std::string& name) {
    if (!IsResourceName(name)) return ResourceNameError("Template", name);
    const std::vector<std::string>& chain = TheCache().loadingTemplates;
    // A cached template needs no further loading, so neither the cycle test nor the nesting limit
    // applies to it.
    if (TheCache().templates.count(name)) return "";
    auto first = std::find(chain.begin(), chain.end(), name);
    if (first != chain.end()) {
      std::string text;
      // The text starts at the first occurrence of the name, not at the outermost template. With
      // A, B and C loading and C including B, it reads "B -> C -> B".
      for (auto it = first; it != chain.end(); ++it) text += *it + " -> ";
      return "templates include each other in a cycle: " + text + name + "; expected a template that does not "
             "contain itself";
    }
    // The chain already holds the template that does the including. With 16 entries a further one
    // is refused, so at most 16 templates are being loaded inside one another by way of includes.
    if (chain.size() >= kMaxTemplateNesting)
      return "templates nested more than " + std::to_string(kMaxTemplateNesting) +
             " deep; expected a shorter chain of templates";
    return "";
  }

  // In a template, paths start at its single root, and "" or "." means the root itself. In a scene
  // there may be several roots, so the path is looked up across all of them.
  Node* FindInFile(const std::string& path) {
    if (isTemplate) {
      if (roots.empty()) return nullptr;
      if (path.empty() || path == ".") return roots[0].get();
      return roots[0]->Find(path);
    }
    return FindByPath(roots, path);
  }

  // Runs once the file's nodes are built, so a reference may point forward to a node that comes
  // later in the file. A reference that fails adds an error and the others are still tried.
  void ResolveAll() {
    // Resolution may load other files, which may add nothing here; iterate by index anyway.
    for (size_t i = 0; i < deferred.size(); ++i) {
      // A copy, so it stays valid even if the vector grows while other code runs below.
      auto d = deferred[i];
      ResolvedRef r;
      std::string what;
      if (d.reference.rfind("template:", 0) == 0) {
        std::string rest = d.reference.substr(9);
        // The first slash ends the template's name: "template:Crate/Lid/Hinge" loads Crate and
        // looks up "Lid/Hinge" below its root. Without a slash the reference means the root.
        size_t slash = rest.find('/');
        std::string name = rest.substr(0, slash);
        if (!IsResourceName(name)) {
          Error(d.pointer, ResourceNameError("Template", name));
          continue;
        }
        Node* root = Resources::Template(name);
        if (!root) {
          Error(d.pointer, "dangling reference '" + d.reference + "': " + WhyFailed("template:" + name, told));
          continue;
        }
        r.node = slash == std::string::npos ? root : root->Find(rest.substr(slash + 1));
        if (!r.node) {
          Error(d.pointer, "dangling reference '" + d.reference + "': no such node in template '" + name + "'");
          continue;
        }
      } else if (d.reference.rfind("asset:", 0) == 0) {
        // All that follows the prefix is the name, slashes included, as in "asset:music/garage".
        std::string name = d.reference.substr(6);
        if (!IsResourceName(name)) {
          Error(d.pointer, ResourceNameError("Asset", name));
          continue;
        }
        r.object = Resources::AnyAsset(name);
        if (!r.object) {
          Error(d.pointer, "dangling reference '" + d.reference + "': " + WhyFailed("asset:" + name, told));
          continue;
        }
      } else {
        r.node = FindInFile(d.reference);
        if (!r.node) {
          Error(d.pointer, "dangling reference '" + d.reference + "': no node at that path in this file");
          continue;
        }
      }
      std::string e = d.assign(r);
      if (!e.empty()) Error(d.pointer, e + " (reference '" + d.reference + "')");
    }
    deferred.clear();
  }

 private:
  // A reference waiting for its target: where it stands in the file, its text, and the function
  // that stores the resolved target and returns an error text, or "" on success.
  struct Deferred {
    std::string pointer, reference;
    std::function<std::string(const ResolvedRef&)> assign;
  };
  std::vector<Deferred> deferred;
};

// Errors go to the caller's list when it keeps one; else to the log, once per resource name, so
// that a broken resource asked for every frame does not flood it.
void Report(const std::string& name, const std::vector<ContentError>& errors, std::vector<ContentError>* out) {
  // Recorded before the caller's list is considered, so that WhyFailed can give the reason whether
  // the errors were collected or logged.
  if (!errors.empty()) TheCache().whyFailed[name] = errors[0].Text();
  if (out) {
    out->insert(out->end(), errors.begin(), errors.end());
    return;
  }
  if (!TheCache().reported.insert(name).second) return;
  for (auto& e : errors) ContentErrors::Report(e.Text());
}

// The scene names of build.json, or none with the errors added.
std::vector<std::string> ReadBuildList(std::vector<ContentError>& errors) {
  std::vector<std::string> list;
  // The list may already hold errors from elsewhere, so only an increase counts as a failure here.
  // The result is all or nothing: one bad scene name empties it.
  size_t before = errors.size();
  json j;
  if (ReadJson("build.json", j, errors)) {
    if (!j.contains("scenes") || !j["scenes"].is_array()) {
      errors.push_back({"build.json", "/scenes", "expected an array of scene names"});
    } else {
      for (size_t i = 0; i < j["scenes"].size(); ++i) {
        const json& scene = j["scenes"][i];
        std::string at = "/scenes/" + std::to_string(i);
        if (!scene.is_string()) errors.push_back({"build.json", at, "expected a scene name"});
        else if (!IsResourceName(scene.get<std::string>()))
          errors.push_back({"build.json", at, ResourceNameError("Scene", scene.get<std::string>())});
        else list.push_back(scene.get<std::string>());
      }
    }
  }
  if (errors.size() != before) list.clear();
  return list;
}

}  // namespace

std::string ContentError::Text() const {
  // Gives "templates/Crate.json: /node/name: expected a string", or just the file and the message
  // when the error concerns the file as a whole.
  return file + ": " + (pointer.empty() ? std::string("") : pointer + ": ") + message;
}

void Resources::SetContentDirectory(const std::string& dir) {
  // What is cached came from the old directory, and the same names may mean other files in the new
  // one.
  Clear();
  TheCache().dir = dir;
}

const std::string& Resources::ContentDirectory() { return TheCache().dir; }

// Drops the cache's ownership, so pointers got from Template or AnyAsset must not be used
// afterwards unless something else keeps the objects alive. The directory stays, and so does
// loadingTemplates, whose entries are removed by the loads that added them.
void Resources::Clear() {
  Cache& c = TheCache();
  c.templates.clear();
  c.assets.clear();
  c.reported.clear();
  c.whyFailed.clear();
  c.buildList.clear();
  c.buildListRead = false;
}

Node* Resources::Template(const std::string& name) { return LoadTemplate(name, nullptr); }

rr::Asset* Resources::AnyAsset(const std::string& name) { return LoadAsset(name, nullptr); }

// A cache hit returns at once and leaves errorsOut untouched. On failure the errors are appended
// to errorsOut, or logged when it is null, and the result is null. The cache owns the returned
// node.
Node* Resources::LoadTemplate(const std::string& name, std::vector<ContentError>* errorsOut) {
  Cache& c = TheCache();
  if (auto it = c.templates.find(name); it != c.templates.end()) return it->second.get();
  std::string rel = "templates/" + name + ".json";
  FileLoader loader(rel);
  loader.isTemplate = true;
  if (!IsResourceName(name)) {
    loader.Error("", ResourceNameError("Template", name));
    Report("template:" + name, loader.errors, errorsOut);
    return nullptr;
  }
  // Popped on every way out, so that a failed include does not look like a cycle later.
  c.loadingTemplates.push_back(name);
  struct Pop {
    std::vector<std::string>& v;
    ~Pop() { v.pop_back(); }
  } pop{c.loadingTemplates};
  json j;
  if (!ReadJson(rel, j, loader.errors)) {
    Report("template:" + name, loader.errors, errorsOut);
    return nullptr;
  }
  if (!j.contains("node")) {
    loader.Error("/node", "missing the template's \"node\"");
  } else {
    for (auto& [key, v] : j.items())
      if (key != "format" && key != "node") loader.Error("/" + PointerEscape(key), "unknown key; expected format or node");
    auto root = loader.ParseNode(j["node"], "/node");
    if (root) {
      root->SetTemplateName(name);
      loader.roots.push_back(root);
      // Cached before references resolve, so a template may refer to itself.
      c.templates[name] = root;
      loader.ResolveAll();
    }
  }
  if (!loader.errors.empty()) {
    // The entry was made before the references were resolved, so a failure there has to take it
    // out again.
    c.templates.erase(name);
    Report("template:" + name, loader.errors, errorsOut);
    return nullptr;
  }
  return c.templates[name].get();
}

rr::Asset* Resources::LoadAsset(const std::string& name, std::vector<ContentError>* errorsOut) {
  Cache& c = TheCache();
  if (auto it = c.assets.find(name); it != c.assets.end()) return it->second.get();
  std::string rel = "assets/" + name + ".json";
  FileLoader loader(rel);
  if (!IsResourceName(name)) {
    loader.Error("", ResourceNameError("Asset", name));
    Report("asset:" + name, loader.errors, errorsOut);
    return nullptr;
  }
  json j;
  if (!ReadJson(rel, j, loader.errors)) {
    Report("asset:" + name, loader.errors, errorsOut);
    return nullptr;
  }
  const TypeInfo* t = nullptr;
  if (!j.contains("type") || !j["type"].is_string()) {
    loader.Error("/type", "missing the asset's \"type\" string");
  } else {
    t = TypeRegistry::Find(j["type"].get<std::string>());
    if (!t || t->kind != TypeInfo::Kind::Asset || !t->create) {
      loader.Error("/type", "unknown asset type '" + j["type"].get<std::string>() + "'; expected a registered asset class");
      t = nullptr;
    }
  }
  std::shared_ptr<rr::Asset> asset;
  if (t) {
    // The static cast relies on the kind check above.
    asset = std::static_pointer_cast<rr::Asset>(t->create());
    asset->SetResourceName(name);
    loader.AssignFields(*t, t->fromObject(asset.get()), j, "", {"type", "format"});
    // Cached before the references resolve, so that an asset that refers to itself, or two that
    // refer to each other, find the entry instead of loading the file again without end.
    c.assets[name] = asset;
    loader.ResolveAll();
  }
  if (!loader.errors.empty()) {
    c.assets.erase(name);
    Report("asset:" + name, loader.errors, errorsOut);
    return nullptr;
  }
  return asset.get();
}

namespace {
// Nodes of a node's JSON, itself and its children (for progress); too deep a file fails its parse.
int CountNodes(const json& node, int depth = 1) {
  int n = 1;
  if (depth <= kMaxNodeDepth && node.is_object() && node.contains("children") && node["children"].is_array())
    for (auto& child : node["children"]) n += CountNodes(child, depth + 1);
  return n;
}
}  // namespace

// Everything a stepped load keeps between calls. Step works through it in order: collect the file,
// build the pending nodes, resolve the references.
struct SceneFileLoad::State {
  std::string rel;
  std::future<std::pair<json, std::vector<ContentError>>> file;  // read and parsed on a worker
  bool parsed = false;
  bool finished = false;
  // The pending entries point into this document, so it must not be changed or moved while nodes
  // remain to be built.
  json j;
  std::unique_ptr<FileLoader> loader;
  struct Pending {
    const json* node;
    Node* parent;  // null for a root; owned by the nodes built before
    std::string pointer;
    int depth;
  };
  std::vector<Pending> pending;  // nodes still to build, the next one last
  int total = 1;  // nodes, plus one for resolving the references
  int built = 0;
};

SceneFileLoad::SceneFileLoad(const std::string& sceneName, bool onWorker) : state(std::make_unique<State>()) {
  State& s = *state;
  s.rel = "scenes/" + sceneName + ".json";
  s.loader = std::make_unique<FileLoader>(s.rel);
  if (!IsResourceName(sceneName)) {
    s.loader->Error("", ResourceNameError("Scene", sceneName));
    // A bad name finishes the load before any file is opened. The future stays empty, and Step
    // returns early without asking it for a result.
    s.parsed = s.finished = true;
    return;
  }
  // The name and directory are copied into the lambda, so the worker never touches the cache,
  // which the owning thread may change meanwhile.
  auto read = [rel = s.rel, dir = TheCache().dir] {
    std::pair<json, std::vector<ContentError>> out;
    ParseJsonFile(rel, dir, out.first, out.second);
    return out;
  };
  // With onWorker the read starts right away. Otherwise it is deferred and runs on the calling
  // thread, inside the get() of the first Step.
  s.file = std::async(onWorker ? std::launch::async : std::launch::deferred, read);
}

// Defined here because State is a complete type only in this file. Destroying a load whose worker
// is still reading waits for it, as the future of std::async does.
SceneFileLoad::~SceneFileLoad() = default;

// Builds at most nodeBudget nodes and returns true once the load is finished, with or without
// errors. The first call also collects the file and may block on it. The budget must be positive
// for the load to advance.
bool SceneFileLoad::Step(int nodeBudget) {
  State& s = *state;
  if (s.finished) return true;
  FileLoader& loader = *s.loader;
  if (!s.parsed) {
    s.parsed = true;
    auto [j, errors] = s.file.get();  // waits for the worker if it is not done yet
    loader.errors = std::move(errors);
    s.j = std::move(j);
    if (loader.errors.empty()) {
      for (auto& [key, v] : s.j.items())
        if (key != "format" && key != "nodes") loader.Error("/" + PointerEscape(key), "unknown key; expected format or nodes");
      if (!s.j.contains("nodes") || !s.j["nodes"].is_array()) loader.Error("/nodes", "expected an array of root nodes");
    }
    if (!loader.errors.empty()) {
      s.finished = true;
      return true;
    }
    const json& nodes = s.j["nodes"];
    for (auto& n : nodes) s.total += CountNodes(n);
    // Pushed in reverse because the next node is taken from the back: for nodes 0, 1, 2 the order
    // pushed is 2, 1, 0, so 0 is built first. Children are pushed the same way below and thus come
    // before their parent's next sibling.
    for (size_t i = nodes.size(); i-- > 0;) s.pending.push_back({&nodes[i], nullptr, "/nodes/" + std::to_string(i), 1});
  }
  // Depth first, children in their order, so the tree comes out as a whole-file parse builds it.
  int spent = 0;
  while (!s.pending.empty() && spent < nodeBudget) {
    // Moved out before the pop, since the children pushed below may reallocate the vector.
    State::Pending next = std::move(s.pending.back());
    s.pending.pop_back();
    ++spent;
    ++s.built;
    auto node = loader.ParseNodeAlone(*next.node, next.pointer, next.depth);
    // The children of a node that failed are never queued, so they report no errors of their own.
    if (!node) continue;
    if (next.parent) node->SetParent(next.parent, false);
    else loader.roots.push_back(node);
    const json& j = *next.node;
    if (j.contains("children") && j["children"].is_array())
      for (size_t i = j["children"].size(); i-- > 0;)
        s.pending.push_back({&j["children"][i], node.get(), next.pointer + "/children/" + std::to_string(i), next.depth + 1});
  }
  // A call that used up its budget stops here even when nothing is pending, which leaves the
  // references to the next call. Resolving them may load whole templates and assets and is not
  // split up.
  if (!s.pending.empty() || spent >= nodeBudget) return false;
  loader.ResolveAll();
  // Nodes skipped under a failed parent were counted in total but never built; this brings the
  // progress to 1 all the same.
  s.built = s.total;
  s.finished = true;
  return true;
}

bool SceneFileLoad::Finished() const { return state->finished; }

float SceneFileLoad::Progress() const {
  // With three nodes total is 4, so progress stands at 0.75 when they are built and reaches 1
  // after the references. It is 0 until the file has been collected.
  return std::min(1.0f, static_cast<float>(state->built) / static_cast<float>(state->total));
}

const std::vector<ContentError>& SceneFileLoad::Errors() const { return state->loader->errors; }

std::vector<std::shared_ptr<Node>> SceneFileLoad::TakeRoots() {
  // Gives nothing for an unfinished or failed load, so a caller cannot receive half a scene. The
  // roots are moved out, so a second call returns an empty list.
  if (!state->finished || !state->loader->errors.empty()) return {};
  return std::move(state->loader->roots);
}

// Loads a scene on the calling thread. Unlike LoadTemplate, it replaces the contents of errorsOut
// instead of appending, and without errorsOut it logs the errors on each call, not once per name.
// An empty result can also be a scene without nodes.
std::vector<std::shared_ptr<Node>> Resources::LoadSceneRoots(const std::string& sceneName,
                                                             std::vector<ContentError>* errorsOut) {
  SceneFileLoad load(sceneName, false);
  while (!load.Step(std::numeric_limits<int>::max())) {
  }
  if (errorsOut) *errorsOut = load.Errors();
  if (!load.Errors().empty()) {
    if (!errorsOut)
      for (auto& e : load.Errors()) ContentErrors::Report(e.Text());
    return {};
  }
  return load.TakeRoots();
}

// Parses text that is a bare node, without the "format" and "node" keys of a template file.
// References resolve as in a template, from the node itself. Nothing is cached; file serves only
// to label the errors.
std::shared_ptr<Node> Resources::ParseNode(const std::string& text, const std::string& file,
                                           std::vector<ContentError>* errorsOut) {
  FileLoader loader(file);
  loader.isTemplate = true;
  std::shared_ptr<Node> root;
  try {
    json j = json::parse(text);
    root = loader.ParseNode(j, "");
    if (root) {
      loader.roots.push_back(root);
      loader.ResolveAll();
    }
  } catch (const json::parse_error&) {
    loader.Error("", "JSON syntax error; expected valid JSON");
  } catch (const json::exception&) {
    loader.Error("", "a number is out of range; expected valid JSON with finite numbers");
  }
  if (errorsOut) *errorsOut = loader.errors;
  return loader.errors.empty() ? root : nullptr;
}

const std::vector<std::string>& Resources::BuildList() {
  Cache& c = TheCache();
  if (c.buildListRead) return c.buildList;
  // Set before the read, so that a broken build.json counts as read too: its errors are logged
  // once and the list stays empty until Clear.
  c.buildListRead = true;
  std::vector<ContentError> errors;
  c.buildList = ReadBuildList(errors);
  for (auto& e : errors) ContentErrors::Report(e.Text());
  return c.buildList;
}

// Loads the assets, templates and scenes it finds and returns their errors together. It switches
// the content directory to dir and leaves it so, with an empty cache.
std::vector<ContentError> Resources::CheckAll(const std::string& dir) {
  SetContentDirectory(dir);
  std::vector<ContentError> all;
  auto names = [&](const std::string& sub) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error_code a folder that is missing yields no names instead of an exception.
    for (auto& e : fs::directory_iterator(fs::path(dir) / sub, ec))
      if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    // Directory iteration has no fixed order; sorting keeps the error list the same from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
  };
  std::vector<std::string> buildList = ReadBuildList(all);
  // Every file is loaded from an empty cache so that each reports its own errors; a file that
  // fails because another does says so with a dangling reference.
  for (auto& n : names("assets")) {
    Clear();
    LoadAsset(n, &all);
  }
  for (auto& n : names("templates")) {
    Clear();
    LoadTemplate(n, &all);
  }
  for (auto& n : names("scenes")) {
    Clear();
    // A list of its own, because LoadSceneRoots overwrites the one it is given and would lose the
    // errors collected so far.
    std::vector<ContentError> errors;
    LoadSceneRoots(n, &errors);
    all.insert(all.end(), errors.begin(), errors.end());
  }
  for (auto& scene : buildList)
    if (!fs::exists(fs::path(dir) / "scenes" / (scene + ".json")))
      all.push_back({"build.json", "/scenes", "scene '" + scene + "' has no file scenes/" + scene + ".json"});
  Clear();
  return all;
}

}  // namespace rr
