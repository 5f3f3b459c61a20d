#pragma once
// Builds a type's field table from member pointers; see TypeInfo.h for how a type declares itself.
#include <any>
#include <string>
#include <type_traits>

#include "platform/engine/ComponentIndex.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/SlabPool.h"
#include "platform/engine/TypeInfo.h"

namespace rr {

/// Converts a message or listener argument to the operation's parameter type; false if it cannot.
template <class P>
bool ConvertArgument(const std::any& a, P& out) {
  using D = std::decay_t<P>;
  if (const D* p = std::any_cast<D>(&a)) {
    out = *p;
    return true;
  }
  if constexpr (std::is_arithmetic_v<D>) {
    if (auto* i = std::any_cast<int>(&a)) { out = static_cast<D>(*i); return true; }
    if (auto* f = std::any_cast<float>(&a)) { out = static_cast<D>(*f); return true; }
    if (auto* d = std::any_cast<double>(&a)) { out = static_cast<D>(*d); return true; }
    if (auto* b = std::any_cast<bool>(&a)) { out = static_cast<D>(*b); return true; }
  }
  if constexpr (std::is_same_v<D, std::string>) {
    if (auto* c = std::any_cast<const char*>(&a)) { out = *c; return true; }
  }
  return false;
}

template <class P>
const char* ArgumentTypeName() {
  using D = std::decay_t<P>;
  if constexpr (std::is_same_v<D, int>) return "int";
  else if constexpr (std::is_same_v<D, float>) return "float";
  else if constexpr (std::is_same_v<D, bool>) return "bool";
  else if constexpr (std::is_same_v<D, std::string>) return "string";
  else return "object";
}

/// The field behaviour of value type M behind plain functions (see FieldOps).
template <class M>
struct FieldOpsFor {
  static void Read(const void* v, nlohmann::json& out) { ReadField(*static_cast<const M*>(v), JsonOut(out)); }
  static std::string Write(void* v, const nlohmann::json& j, LoadContext& ctx, const std::string& pointer) {
    return WriteField(*static_cast<M*>(v), JsonIn(j), ctx, pointer);
  }
  static void Copy(const void* s, void* d, const CloneMap& map) {
    FieldTraits<M>::Copy(*static_cast<const M*>(s), *static_cast<M*>(d), map);
  }
  static constexpr FieldOps kOps{&FieldTraits<M>::Name, &Read, &Write, &Copy};
};

// The common field types are compiled once, in TypeInfo.cpp.
extern template struct FieldOpsFor<bool>;
extern template struct FieldOpsFor<int>;
extern template struct FieldOpsFor<float>;
extern template struct FieldOpsFor<std::string>;
extern template struct FieldOpsFor<glm::vec2>;
extern template struct FieldOpsFor<glm::vec3>;
extern template struct FieldOpsFor<glm::vec4>;
extern template struct FieldOpsFor<Handle<Node>>;
extern template struct FieldOpsFor<std::vector<Handle<Node>>>;

/// Collects the fields and operations of T.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info(info) {}

  /// Declares a field; its default is read from a newly constructed T.
  template <class C, class M>
  TypeBuilder& Field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "the member must belong to the type or a base");
    // The field is found by its place in the object: the code behind it is one set of plain
    // functions per field type, shared by every class, not three closures per class and type.
    alignas(T) unsigned char storage[sizeof(T)];
    const T* object = reinterpret_cast<const T*>(storage);
    const C* owner = object;
    const std::ptrdiff_t offset =
        reinterpret_cast<const unsigned char*>(&(owner->*member)) - reinterpret_cast<const unsigned char*>(object);
    AddField(info, name, offset, FieldOpsFor<M>::kOps);
    return *this;
  }

  /// Declares a named operation with no argument.
  template <class C>
  TypeBuilder& Operation(const std::string& name, void (C::*fn)()) {
    info.operations.push_back({name, "", [fn](void* o, const std::any&) {
                                 (static_cast<T*>(o)->*fn)();
                                 return true;
                               }});
    return *this;
  }

  /// Declares a named operation with one argument.
  template <class C, class P>
  TypeBuilder& Operation(const std::string& name, void (C::*fn)(P)) {
    info.operations.push_back({name, ArgumentTypeName<P>(), [fn](void* o, const std::any& a) {
                                 std::decay_t<P> v{};
                                 if (!ConvertArgument(a, v)) return false;
                                 (static_cast<T*>(o)->*fn)(v);
                                 return true;
                               }});
    return *this;
  }

  /// Adds the fields and operations of a registered base type.
  template <class Base>
  TypeBuilder& Inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    const TypeInfo& b = Base::StaticType();
    for (auto f : b.fields) {
      auto read = f.readInto;
      auto write = f.write;
      auto copy = f.copy;
      f.readInto = [read](const void* o, nlohmann::json& out) {
        read(static_cast<const Base*>(static_cast<const T*>(o)), out);
      };
      f.write = [write](void* o, const nlohmann::json& j, LoadContext& ctx, const std::string& p) {
        return write(static_cast<Base*>(static_cast<T*>(o)), j, ctx, p);
      };
      f.copy = [copy](const void* s, void* d, const CloneMap& m) {
        copy(static_cast<const Base*>(static_cast<const T*>(s)), static_cast<Base*>(static_cast<T*>(d)), m);
      };
      info.fields.push_back(std::move(f));
    }
    for (auto op : b.operations) {
      auto call = op.call;
      op.call = [call](void* o, const std::any& a) { return call(static_cast<Base*>(static_cast<T*>(o)), a); };
      info.operations.push_back(std::move(op));
    }
    return *this;
  }

 private:
  TypeInfo& info;
};

/// Stores each field's value of sample, a new object of the type, as the field's default.
void StoreFieldDefaults(TypeInfo& info, const void* sample);

/// Builds the TypeInfo of T once (called by RR_REGISTER).
template <class T>
const TypeInfo& BuildTypeInfo(const char* name) {
  static TypeInfo info = [name] {
    TypeInfo t;
    t.name = name;
    if constexpr (std::is_base_of_v<Component, T>) {
      t.kind = TypeInfo::Kind::Component;
    } else if constexpr (std::is_base_of_v<Object, T>) {
      t.kind = TypeInfo::Kind::Asset;
    } else {
      t.kind = TypeInfo::Kind::Record;
    }
    if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      t.create = [] { return std::static_pointer_cast<Object>(MakePooled<T>()); };
      t.fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
    }
    return t;
  }();
  static bool described = false;
  if (!described) {
    described = true;
    TypeBuilder<T> builder(info);
    T::Describe(builder);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      if constexpr (std::is_base_of_v<Object, T>) {
        auto sample = std::make_shared<T>();
        StoreFieldDefaults(info, sample.get());
      } else {
        T sample{};
        StoreFieldDefaults(info, &sample);
      }
    }
  }
  return info;
}

}  // namespace rr

/// Declares the registered-type accessors inside a class body.
#define RR_TYPE(T)                                            \
 public:                                                      \
  static const ::rr::TypeInfo& StaticType();                  \
  static void Describe(::rr::TypeBuilder<T>& t);              \
  const ::rr::TypeInfo* Type() const override { return &StaticType(); } \
  template <class Self>                                        \
  static constexpr std::uint8_t DispatchedHooks() {            \
    return ::rr::HookBits(&Self::FirstFrame, &Self::PhysicsStep, &Self::EveryFrame, &Self::ContactBegin, \
                          &Self::ContactStay, &Self::ContactEnd, &Self::TriggerEnter, &Self::TriggerStay, \
                          &Self::TriggerExit);                                          \
  }                                                            \
                                                              \
 private:

/// The same for plain records (no Object base, no virtual Type()).
#define RR_RECORD(T)                                          \
 public:                                                      \
  static const ::rr::TypeInfo& StaticType();                  \
  static void Describe(::rr::TypeBuilder<T>& t);

/// Registers T, once, in its .cpp file.
#define RR_REGISTER(T)                                                      \
  const ::rr::TypeInfo& T::StaticType() { return ::rr::BuildTypeInfo<T>(#T); } \
  namespace {                                                               \
  const bool rrRegistered_##T = (::rr::TypeRegistry::Add(&T::StaticType()), true); \
  const bool rrHooks_##T = ::rr::RecordHooksOf<T>();                         \
  }
