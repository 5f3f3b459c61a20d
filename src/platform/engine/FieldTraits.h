#pragma once
// JSON and copy behaviour of the field value types content can author. Modules may add their own
// specialisations of FieldTraits for their resource types (clips, meshes). A specialisation has
//   static const char* Name();                       // for messages: "real", "mesh name", …
//   static void Read(const T& v, JsonOut out);       // the value as content writes it
//   static std::string Write(T& v, JsonIn j, LoadContext& ctx, const std::string& pointer);
//                                                    // "" or what is wrong with j
//   static void Copy(const T& s, T& d, const CloneMap& map);
// Read and Write work through JsonView.h, so no file that declares fields parses JSON; keep
// longer bodies in the module's .cpp.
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
#include "platform/engine/JsonView.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeInfo.h"

namespace rr {

/// A field type without traits: the message says what to do.
template <class T, class Enable>
struct FieldTraits {
  static_assert(sizeof(T) == 0,
                "this field type has no FieldTraits: use bool, int, float, double, std::string, a glm "
                "vector, an enumeration, Handle<T>, a registered record or std::vector of these, or "
                "specialise FieldTraits for it (FieldTraits.h shows the four members)");
};

/// Stores v as JSON in out through its traits (also for traits that return the JSON value, which
/// need platform/engine/Json.h in the file that declares them).
template <class T>
void ReadField(const T& v, JsonOut out) {
  if constexpr (requires { FieldTraits<T>::Read(v, out); }) {
    FieldTraits<T>::Read(v, out);
  } else {
    out.Copy(FieldTraits<T>::Read(v));
  }
}

/// Assigns v from j through its traits; "" or what is wrong.
template <class T>
std::string WriteField(T& v, JsonIn j, LoadContext& ctx, const std::string& pointer) {
  return FieldTraits<T>::Write(v, j.Json(), ctx, pointer);
}

template <>
struct FieldTraits<bool> {
  static const char* Name() { return "boolean"; }
  static void Read(bool v, JsonOut out) { out.Bool(v); }
  static std::string Write(bool& v, JsonIn j, LoadContext&, const std::string&) {
    if (!j.IsBool()) return "expected a boolean (true or false)";
    v = j.Bool();
    return "";
  }
  static void Copy(bool s, bool& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<int> {
  static const char* Name() { return "integer"; }
  static void Read(int v, JsonOut out) { out.Integer(v); }
  static std::string Write(int& v, JsonIn j, LoadContext&, const std::string&) {
    if (!j.IsInteger()) return "expected an integer";
    if (j.IsUnsigned() && j.Unsigned() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
      return "expected a 32-bit integer";
    auto x = j.Integer();
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
      return "expected a 32-bit integer";
    v = static_cast<int>(x);
    return "";
  }
  static void Copy(int s, int& d, const CloneMap&) { d = s; }
};

/// Reals: float and double fields.
template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static const char* Name() { return "real"; }
  static void Read(F v, JsonOut out) { out.Number(static_cast<double>(v)); }
  static std::string Write(F& v, JsonIn j, LoadContext&, const std::string&) {
    if (!j.IsNumber()) return "expected a number";
    v = static_cast<F>(j.Number());
    return "";
  }
  static void Copy(F s, F& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
  static const char* Name() { return "string"; }
  static void Read(const std::string& v, JsonOut out) { out.String(v); }
  static std::string Write(std::string& v, JsonIn j, LoadContext&, const std::string&) {
    if (!j.IsString()) return "expected a string";
    v = j.String();
    return "";
  }
  static void Copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

/// Vectors read as arrays of N numbers; colours (vec4) also as "#rrggbb" or "#rrggbbaa".
template <int N>
struct VecTraits {
  using V = glm::vec<N, float, glm::defaultp>;
  static void Read(const V& v, JsonOut out) {
    out.Array();
    for (int i = 0; i < N; ++i) out.Append().Number(static_cast<double>(v[i]));
  }
  static std::string Write(V& v, JsonIn j) {
    if (N == 4 && j.IsString()) {
      std::string s = j.String();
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
    if (!j.IsArray() || (j.Size() != static_cast<size_t>(N) && !(N == 4 && j.Size() == 3)))
      return "expected an array of " + std::to_string(N) + " numbers";
    V out(N == 4 ? 1.0f : 0.0f);
    for (size_t i = 0; i < j.Size(); ++i) {
      if (!j[i].IsNumber()) return "expected an array of " + std::to_string(N) + " numbers";
      out[static_cast<int>(i)] = static_cast<float>(j[i].Number());
    }
    v = out;
    return "";
  }
};

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static const char* Name() { return N == 4 ? "colour or 4 numbers" : (N == 3 ? "3 numbers" : "2 numbers"); }
  static void Read(const V& v, JsonOut out) { VecTraits<N>::Read(v, out); }
  static std::string Write(V& v, JsonIn j, LoadContext&, const std::string&) { return VecTraits<N>::Write(v, j); }
  static void Copy(const V& s, V& d, const CloneMap&) { d = s; }
};

/// Enumerations read as their integer value.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* Name() { return "enumeration value (integer)"; }
  static void Read(E v, JsonOut out) { out.Integer(static_cast<int>(v)); }
  static std::string Write(E& v, JsonIn j, LoadContext&, const std::string&) {
    if (!j.IsInteger()) return "expected an integer enumeration value";
    v = static_cast<E>(static_cast<int>(j.Integer()));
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
  static void Read(E v, JsonOut out) {
    for (const auto& [value, name] : EnumNames<E>::kNames)
      if (value == v) return out.String(std::string(name));
    out.Null();
  }
  static std::string Write(E& v, JsonIn j, LoadContext&, const std::string&) {
    std::string list;
    const std::string text = j.IsString() ? j.String() : std::string();
    for (const auto& [value, name] : EnumNames<E>::kNames) {
      if (j.IsString() && text == name) {
        v = value;
        return "";
      }
      list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    }
    return "expected one of " + list + ", got " + j.Dump();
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

/// Queues the reference j names for the handle at `handle` (null empties it through reset);
/// assign stores what the reference resolves to, or says why it cannot.
std::string WriteReference(JsonIn j, LoadContext& ctx, const std::string& pointer, void* handle,
                           std::string (*assign)(void* handle, const ResolvedRef& target), void (*reset)(void* handle));

/// References: authored as strings, resolved after all fields of the file are assigned.
template <class T>
struct FieldTraits<Handle<T>> {
  static const char* Name() { return "reference"; }
  static void Read(const Handle<T>& h, JsonOut out) {
    T* p = h.Get();
    if (!p) return out.Null();
    out.String(ReferenceString(p));
  }
  static std::string Write(Handle<T>& h, JsonIn j, LoadContext& ctx, const std::string& pointer) {
    return WriteReference(j, ctx, pointer, &h, &Assign, [](void* handle) { static_cast<Handle<T>*>(handle)->Reset(); });
  }
  static std::string Assign(void* handle, const ResolvedRef& r) {
    Handle<T>& target = *static_cast<Handle<T>*>(handle);
    if constexpr (std::is_same_v<T, Node>) {
      if (!r.node) return "expected a node";
      target = r.node;
      return "";
    } else if constexpr (std::is_base_of_v<Component, T>) {
      if (!r.node) return "expected a node carrying the component";
      T* c = r.node->template Get<T>();
      if (!c) return "node '" + r.node->Name() + "' carries no component of the referenced type";
      target = c;
      return "";
    } else {
      T* o = dynamic_cast<T*>(r.object);
      if (!o) return "the named resource is missing or not of the expected class";
      target = o;
      return "";
    }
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

/// Reads an object of the fields of type t into out; Write's counterpart for records.
void ReadRecordFields(const TypeInfo& t, const void* record, JsonOut out);
/// Assigns the members of j to the fields of type t; "" or what is wrong ("@pointer: ...").
std::string WriteRecordFields(const TypeInfo& t, void* record, JsonIn j, LoadContext& ctx, const std::string& pointer);

/// Records read as objects of their registered fields.
template <class R>
struct FieldTraits<R, std::enable_if_t<IsRecord<R>::value>> {
  static const char* Name() { return "object"; }
  static void Read(const R& r, JsonOut out) { ReadRecordFields(R::StaticType(), &r, out); }
  static std::string Write(R& r, JsonIn j, LoadContext& ctx, const std::string& pointer) {
    return WriteRecordFields(R::StaticType(), &r, j, ctx, pointer);
  }
  static void Copy(const R& s, R& d, const CloneMap& map) {
    for (auto& f : R::StaticType().fields) f.copy(&s, &d, map);
  }
};

/// Lists read as arrays.
template <class T>
struct FieldTraits<std::vector<T>> {
  static const char* Name() { return "array"; }
  static void Read(const std::vector<T>& v, JsonOut out) {
    out.Array();
    for (auto& x : v) ReadField(x, out.Append());
  }
  static std::string Write(std::vector<T>& v, JsonIn j, LoadContext& ctx, const std::string& pointer) {
    if (!j.IsArray()) return std::string("expected an array of ") + FieldTraits<T>::Name();
    // Sized first: deferred references keep pointers into the elements.
    v.clear();
    v.resize(j.Size());
    for (size_t i = 0; i < j.Size(); ++i) {
      std::string where = pointer + "/" + std::to_string(i);
      std::string e = WriteField(v[i], j[i], ctx, where);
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
