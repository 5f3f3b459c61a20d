#pragma once
// Field values that copies share. A crowd's zombies are clones of a few templates and carry the
// same message names, state names and clip lists: each clone points at its template's one copy
// instead of holding its own. A value authored or assigned on one instance gives that instance
// its own copy, so a designer's change to one zombie stays with that zombie.
//
// Use them only for values that hold no reference into a node tree (text, clips, numbers): a
// clone shares the value as it is, it does not remap references the way Handle fields are.
#include <memory>
#include <string>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// The one shared copy of a text (texts are never dropped; content and code name few of them).
const std::string& InternString(const std::string& text);

/// A string field held as one shared copy per distinct text: 8 bytes, copies cost nothing.
class SharedString {
 public:
  /// The empty text.
  SharedString();
  /// The shared copy of `text`.
  SharedString(const std::string& text) : text(&InternString(text)) {}  // NOLINT: implicit like std::string
  /// The shared copy of `text`.
  SharedString(const char* text) : SharedString(std::string(text)) {}  // NOLINT: implicit like std::string

  /// The text.
  const std::string& str() const { return *text; }
  /// The text.
  const std::string& operator*() const { return *text; }
  /// The text's members (size, empty, c_str).
  const std::string* operator->() const { return text; }
  /// The text, where a std::string is wanted.
  operator const std::string&() const { return *text; }  // NOLINT: reads like the string it stands for

  friend bool operator==(const SharedString& a, const SharedString& b) { return a.text == b.text; }
  friend bool operator==(const SharedString& a, const std::string& b) { return *a.text == b; }
  friend bool operator==(const SharedString& a, const char* b) { return *a.text == b; }
  friend std::string operator+(const std::string& a, const SharedString& b) { return a + *b.text; }
  friend std::string operator+(const SharedString& a, const std::string& b) { return *a.text + b; }
  friend std::string operator+(const char* a, const SharedString& b) { return a + *b.text; }
  friend std::string operator+(const SharedString& a, const char* b) { return *a.text + b; }

 private:
  const std::string* text;
};

/// A read-only field value of type T that clones share; assigning gives this object its own.
template <class T>
class Shared {
 public:
  /// T's empty value.
  Shared() = default;
  /// A value of its own.
  Shared(T v) : value(std::make_shared<T>(std::move(v))) {}  // NOLINT: implicit like the value it holds
  /// Takes a value of its own (the clones made before keep the old one).
  Shared& operator=(T v) {
    value = std::make_shared<T>(std::move(v));
    return *this;
  }

  /// The value.
  const T& operator*() const { return value ? *value : Empty(); }
  /// The value's members.
  const T* operator->() const { return &**this; }
  /// The value, where a T is wanted.
  operator const T&() const { return **this; }  // NOLINT: reads like the value it stands for
  /// True if both name the same shared copy (a clone and its source).
  bool SameCopyAs(const Shared& other) const { return value == other.value; }

 private:
  template <class, class>
  friend struct FieldTraits;
  static const T& Empty() {
    static const T empty{};
    return empty;
  }
  std::shared_ptr<T> value;  // null: T's empty value
};

template <>
struct FieldTraits<SharedString> {
  static const char* Name() { return FieldTraits<std::string>::Name(); }
  static void Read(const SharedString& v, JsonOut out) { out.String(*v); }
  static std::string Write(SharedString& v, JsonIn j, LoadContext&, const std::string&) {
    if (!j.IsString()) return "expected a string";
    v = j.String();
    return "";
  }
  static void Copy(const SharedString& s, SharedString& d, const CloneMap&) { d = s; }
};

template <class T>
struct FieldTraits<Shared<T>> {
  static const char* Name() { return FieldTraits<T>::Name(); }
  static void Read(const Shared<T>& v, JsonOut out) { ReadField(*v, out); }
  static std::string Write(Shared<T>& v, JsonIn j, LoadContext& ctx, const std::string& pointer) {
    // Authored on this object: a copy of its own, filled in place (its elements stay where a
    // reference resolved later expects them).
    auto own = std::make_shared<T>();
    std::string error = WriteField(*own, j, ctx, pointer);
    v.value = std::move(own);
    return error;
  }
  static void Copy(const Shared<T>& s, Shared<T>& d, const CloneMap&) { d.value = s.value; }
};

extern template struct FieldOpsFor<SharedString>;

}  // namespace rr
