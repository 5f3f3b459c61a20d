/*
 * Resolves mesh and animator names to shared objects, loading files from the content directory on
 * first use and answering later requests from a cache per kind. Names are checked before they
 * become part of a path.
 */
#include "platform/content/ResourceName.h"
#include "platform/content/Resources.h"
#include "platform/render/RenderFieldTraits.h"

#include <map>

namespace rr {

MeshRef FindMesh(const std::string& name, std::string* error) {
  static std::map<std::string, MeshRef> files;
  for (const std::string& p : PrimitiveNames())
    if (p == name) return PrimitiveMesh(name);
  auto it = files.find(name);
  if (it != files.end()) return it->second;
  // The length test comes first because the unsigned subtraction would wrap for names under 10
  // characters, the length of the suffix.
  if (name.size() < 10 || name.substr(name.size() - 10) != ".mesh.json") {
    if (error != nullptr)
      *error = "unknown mesh \"" + name + "\": use box, sphere, cylinder, capsule, cone, plane or a .mesh.json file";
    return nullptr;
  }
  if (!IsResourceName(name)) {
    if (error != nullptr) *error = ResourceNameError("Mesh", name);
    return nullptr;
  }
  MeshRef mesh = LoadMeshFile(Resources::ContentDirectory() + "/" + name, error);
  // Only successful loads are stored, so a failed name is tried again on the next call.
  if (mesh) files[name] = mesh;
  return mesh;
}

std::shared_ptr<const AnimatorDescription> FindAnimator(const std::string& name, std::string* error) {
  static std::map<std::string, std::shared_ptr<const AnimatorDescription>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  if (!IsResourceName(name)) {
    if (error != nullptr) *error = ResourceNameError("Animator", name);
    return nullptr;
  }
  auto desc = LoadAnimatorFile(Resources::ContentDirectory() + "/animations/" + name + ".animator.json", error);
  if (desc) cache[name] = desc;
  return desc;
}

}  // namespace rr
