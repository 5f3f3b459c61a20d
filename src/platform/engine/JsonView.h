#pragma once
// Reading and writing JSON values without the JSON library's header, which is large enough to
// double the build time of every file that sees it. Field traits (FieldTraits.h) are written
// against these two views so that declaring a component's fields costs no JSON parsing code;
// only the content loader, dumps and the few files that parse JSON include platform/engine/Json.h.
#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace rr {

/// Read-only view of a JSON value.
class JsonIn {
 public:
  /// Views j, which must outlive the view (implicit, so traits taking JsonIn accept a JSON value).
  JsonIn(const nlohmann::json& j) : json(&j) {}  // NOLINT(google-explicit-constructor)

  bool IsNull() const;      ///< null
  bool IsBool() const;      ///< true or false
  bool IsInteger() const;   ///< a whole number (signed or unsigned)
  bool IsUnsigned() const;  ///< a whole number stored without sign
  bool IsNumber() const;    ///< any number
  bool IsString() const;    ///< a string
  bool IsArray() const;     ///< an array
  bool IsObject() const;    ///< an object
  /// Elements of an array or members of an object; 0 for anything else.
  std::size_t Size() const;
  /// Element i of an array (i < Size()).
  JsonIn operator[](std::size_t i) const;
  bool Bool() const;                    ///< the boolean (IsBool)
  long long Integer() const;            ///< the number as an integer (IsNumber)
  unsigned long long Unsigned() const;  ///< the number as an unsigned integer (IsNumber)
  double Number() const;                ///< the number (IsNumber)
  std::string String() const;           ///< the string (IsString)
  /// The value as compact JSON text, for messages.
  std::string Dump() const;
  /// Calls visit for each member of an object in order; stops at and returns the first
  /// non-empty text visit returns, else "".
  std::string ForEachMember(
      const std::function<std::string(const std::string& key, const nlohmann::json& value)>& visit) const;
  /// The viewed value.
  const nlohmann::json& Json() const { return *json; }

 private:
  const nlohmann::json* json;
};

/// Write view of a JSON value: each setter replaces the value.
class JsonOut {
 public:
  /// Writes into j, which must outlive the view.
  explicit JsonOut(nlohmann::json& j) : json(&j) {}

  void Null();                              ///< null
  void Bool(bool v);                        ///< true or false
  void Integer(long long v);                ///< a signed whole number
  void Unsigned(unsigned long long v);      ///< an unsigned whole number
  void Number(double v);                    ///< a real number
  void String(const std::string& v);        ///< a string
  void Copy(const nlohmann::json& v);       ///< a copy of v
  /// An empty array; Append adds to it.
  void Array();
  /// Appends a null element to the array (making the value an array if null) and views it.
  JsonOut Append();
  /// An empty object; Member adds to it.
  void Object();
  /// The member of that name (added as null if absent) of the object.
  JsonOut Member(const std::string& key);
  /// The viewed value.
  nlohmann::json& Json() const { return *json; }

 private:
  nlohmann::json* json;
};

}  // namespace rr
