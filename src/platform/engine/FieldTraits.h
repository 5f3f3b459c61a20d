#pragma once
// JSON and copy behaviour of the field value types content can author. Modules may add their own
// specialisations of FieldTraits for their resource types (clips, meshes).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeInfo.h"

namespace rr {

template <>
struct FieldTraits<bool> {
  static const char* Name() { return "boolean"; }
  static nlohmann::json Read(bool v) { return v; }
  static std::string Write(bool& v, const nlohmann::json& j, LoadContext&, const std::string&) {
    if (!j.is_boolean()) return "expected a boolean (true or false)";
    v = j.get<bool>();
    return "";
  }
  static void Copy(bool s, bool& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<int> {
  static const char* Name() { return "integer"; }
  static nlohmann::json Read(int v) { return v; }
  static std::string Write(int& v, const nlohmann::json& j, LoadContext&, const std::string&) {
    if (!j.is_number_integer()) return "expected an integer";
    auto x = j.get<long long>();
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
      return "expected a 32-bit integer";
    v = static_cast<int>(x);
    return "";
  }
  static void Copy(int s, int& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<float> {
  static const char* Name() { return "real"; }
  static nlohmann::json Read(float v) { return v; }
  static std::string Write(float& v, const nlohmann::json& j, LoadContext&, const std::string&) {
    if (!j.is_number()) return "expected a number";
    v = j.get<float>();
    return "";
  }
  static void Copy(float s, float& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
  static const char* Name() { return "string"; }
  static nlohmann::json Read(const std::string& v) { return v; }
  static std::string Write(std::string& v, const nlohmann::json& j, LoadContext&, const std::string&) {
    if (!j.is_string()) return "expected a string";
    v = j.get<std::string>();
    return "";
  }
  static void Copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

/// Vectors read as arrays of N numbers; colours (vec4) also as "#rrggbb" or "#rrggbbaa".
template <int N>
struct VecTraits {
  using V = glm::vec<N, float, glm::defaultp>;
  static nlohmann::json Read(const V& v) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static std::string Write(V& v, const nlohmann::json& j) {
    if (N == 4 && j.is_string()) {
      std::string s = j.get<std::string>();
      if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
        unsigned value = 0;
        try {
          value = static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16));
        } catch (...) {
          return "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
        }
        if (s.size() == 7) value = (value << 8) | 0xff;
        for (int i = 0; i < 4; ++i) v[i] = static_cast<float>((value >> (24 - 8 * i)) & 0xff) / 255.0f;
        return "";
      }
      return "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
    }
    if (!j.is_array() || (j.size() != static_cast<size_t>(N) && !(N == 4 && j.size() == 3)))
      return "expected an array of " + std::to_string(N) + " numbers";
    V out(N == 4 ? 1.0f : 0.0f);
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return "expected an array of " + std::to_string(N) + " numbers";
      out[static_cast<int>(i)] = j[i].get<float>();
    }
    v = out;
    return "";
  }
};

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static const char* Name() { return N == 4 ? "colour or 4 numbers" : (N == 3 ? "3 numbers" : "2 numbers"); }
  static nlohmann::json Read(const V& v) { return VecTraits<N>::Read(v); }
  static std::string Write(V& v, const nlohmann::json& j, LoadContext&, const std::string&) {
    return VecTraits<N>::Write(v, j);
  }
  static void Copy(const V& s, V& d, const CloneMap&) { d = s; }
};

/// Enumerations read as their integer value.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* Name() { return "enumeration value (integer)"; }
  static nlohmann::json Read(E v) { return static_cast<int>(v); }
  static std::string Write(E& v, const nlohmann::json& j, LoadContext&, const std::string&) {
    if (!j.is_number_integer()) return "expected an integer enumeration value";
    v = static_cast<E>(j.get<int>());
    return "";
  }
  static void Copy(E s, E& d, const CloneMap&) { d = s; }
};

/// Names of an enumeration's values, in content; specialised per type.
template <class E>
struct EnumNames;

/// JSON behaviour of an enumeration authored by name.
template <class E>
struct NamedEnumTraits {
  static const char* Name() { return "name"; }
  static nlohmann::json Read(E v) {
    for (const auto& [value, name] : EnumNames<E>::kNames)
      if (value == v) return std::string(name);
    return nullptr;
  }
  static std::string Write(E& v, const nlohmann::json& j, LoadContext&, const std::string&) {
    std::string list;
    for (const auto& [value, name] : EnumNames<E>::kNames) {
      if (j.is_string() && j.get<std::string>() == name) {
        v = value;
        return "";
      }
      list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    }
    return "expected one of " + list + ", got " + j.dump();
  }
  static void Copy(E s, E& d, const CloneMap&) { d = s; }
};

// Authors enumeration E by the names given as {value, "Name"} pairs; use inside namespace rr.
#define RR_NAMED_ENUM(E, ...)                                                      \
  template <>                                                                      \
  struct EnumNames<E> {                                                            \
    static constexpr auto kNames = std::to_array<std::pair<E, std::string_view>>(__VA_ARGS__); \
  };                                                                               \
  template <>                                                                      \
  struct FieldTraits<E> : NamedEnumTraits<E> {};


/// Where an object stands, as a reference string: "path/in/scene", "template:Name", "asset:Name".
std::string ReferenceString(const Object* object);

/// References: authored as strings, resolved after all fields of the file are assigned.
template <class T>
struct FieldTraits<Handle<T>> {
  static const char* Name() { return "reference"; }
  static nlohmann::json Read(const Handle<T>& h) {
    T* p = h.Get();
    if (!p) return nullptr;
    return ReferenceString(p);
  }
  static std::string Write(Handle<T>& h, const nlohmann::json& j, LoadContext& ctx, const std::string& pointer) {
    if (j.is_null()) {
      h.Reset();
      return "";
    }
    if (!j.is_string()) return "expected a reference string (a node path, \"template:Name\" or \"asset:Name\")";
    Handle<T>* target = &h;
    ctx.DeferReference(pointer, j.get<std::string>(), [target](const ResolvedRef& r) -> std::string {
      if constexpr (std::is_same_v<T, Node>) {
        if (!r.node) return "expected a node";
        *target = r.node;
        return "";
      } else if constexpr (std::is_base_of_v<Component, T>) {
        if (!r.node) return "expected a node carrying the component";
        T* c = r.node->template Get<T>();
        if (!c) return "node '" + r.node->Name() + "' carries no component of the referenced type";
        *target = c;
        return "";
      } else {
        T* o = dynamic_cast<T*>(r.object);
        if (!o) return "the named resource is missing or not of the expected class";
        *target = o;
        return "";
      }
    });
    return "";
  }
  static void Copy(const Handle<T>& s, Handle<T>& d, const CloneMap& map) {
    T* p = s.Get();
    if (p) {
      auto it = map.find(p);
      if (it != map.end()) {
        d = static_cast<T*>(it->second);
        return;
      }
    }
    d = s;
  }
};

/// A type with a registered field table of kind Record.
template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(T::StaticType())>>
    : std::bool_constant<!std::is_base_of_v<Object, T>> {};

/// Records read as objects of their registered fields.
template <class R>
struct FieldTraits<R, std::enable_if_t<IsRecord<R>::value>> {
  static const char* Name() { return "object"; }
  static nlohmann::json Read(const R& r) {
    nlohmann::json o = nlohmann::json::object();
    for (auto& f : R::StaticType().fields) o[f.name] = f.read(&r);
    return o;
  }
  static std::string Write(R& r, const nlohmann::json& j, LoadContext& ctx, const std::string& pointer) {
    if (!j.is_object()) return std::string("expected an object of type ") + R::StaticType().name;
    const TypeInfo& t = R::StaticType();
    for (auto& [key, value] : j.items()) {
      const FieldInfo* f = t.FindField(key);
      std::string where = pointer + "/" + key;
      if (!f) return "@" + where + ": unknown field '" + key + "' of " + t.name + " (fields: " + t.FieldNames() + ")";
      std::string e = f->write(&r, value, ctx, where);
      if (!e.empty()) return e[0] == '@' ? e : "@" + where + ": " + e;
    }
    return "";
  }
  static void Copy(const R& s, R& d, const CloneMap& map) {
    for (auto& f : R::StaticType().fields) f.copy(&s, &d, map);
  }
};

/// Lists read as arrays.
template <class T>
struct FieldTraits<std::vector<T>> {
  static const char* Name() { return "array"; }
  static nlohmann::json Read(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& x : v) a.push_back(FieldTraits<T>::Read(x));
    return a;
  }
  static std::string Write(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx, const std::string& pointer) {
    if (!j.is_array()) return std::string("expected an array of ") + FieldTraits<T>::Name();
    // Reserve first: deferred references keep pointers into the elements.
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      std::string where = pointer + "/" + std::to_string(i);
      std::string e = FieldTraits<T>::Write(v[i], j[i], ctx, where);
      if (!e.empty()) return e[0] == '@' ? e : "@" + where + ": " + e;
    }
    return "";
  }
  static void Copy(const std::vector<T>& s, std::vector<T>& d, const CloneMap& map) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(s[i], d[i], map);
  }
};

}  // namespace rr
