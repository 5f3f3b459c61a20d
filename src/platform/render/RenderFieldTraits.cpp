/*
 * Converts bursts, colour keys and mesh references to and from JSON. Each Write checks the whole
 * value before assigning, so a rejected value leaves the field as it was and returns the error
 * text; an empty string means success.
 */
#include "platform/render/RenderFieldTraits.h"

namespace rr {

void FieldTraits<ParticleBurst>::Read(const ParticleBurst& b, JsonOut out) {
  out.Array();
  out.Append().Number(b.time);
  out.Append().Integer(b.count);
}

std::string FieldTraits<ParticleBurst>::Write(ParticleBurst& b, JsonIn j, LoadContext&, const std::string&) {
  // The checks run left to right, so elements are read only once the array is known to hold two.
  // The upper bound keeps the count within a 32-bit int.
  if (!j.IsArray() || j.Size() != 2 || !j[0].IsNumber() || !j[1].IsInteger() || j[1].Integer() < 0 ||
      j[1].Integer() > 0x7fffffff)
    return "expected a burst [time in seconds, particle count]";
  b = {static_cast<float>(j[0].Number()), static_cast<int>(j[1].Integer())};
  return "";
}

void FieldTraits<ColorKey>::Read(const ColorKey& k, JsonOut out) {
  out.Array();
  for (float v : {k.t, k.color.r, k.color.g, k.color.b, k.color.a}) out.Append().Number(v);
}

std::string FieldTraits<ColorKey>::Write(ColorKey& k, JsonIn j, LoadContext&, const std::string&) {
  bool ok = j.IsArray() && j.Size() == 5;
  for (std::size_t i = 0; ok && i < 5; ++i) ok = j[i].IsNumber();
  if (!ok) return "expected a colour key [t from 0 to 1, r, g, b, a]";
  auto f = [&](std::size_t i) { return static_cast<float>(j[i].Number()); };
  k = {f(0), {f(1), f(2), f(3), f(4)}};
  return "";
}

void FieldTraits<MeshRef>::Read(const MeshRef& m, JsonOut out) {
  if (m) out.String(m->name);
  else out.Null();
}

std::string FieldTraits<MeshRef>::Write(MeshRef& m, JsonIn j, LoadContext&, const std::string&) {
  // Null clears the mesh, mirroring Read, which writes null for an empty reference.
  if (j.IsNull()) {
    m.reset();
    return "";
  }
  if (!j.IsString())
    return "expected a mesh: a primitive name (box, sphere, cylinder, capsule, cone, plane) or a .mesh.json file";
  std::string error;
  // Looked up into a local so that a failed search keeps the old mesh.
  MeshRef found = FindMesh(j.String(), &error);
  if (!found) return error;
  m = std::move(found);
  return "";
}

}  // namespace rr
