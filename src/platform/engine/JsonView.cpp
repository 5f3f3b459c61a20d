/*
 * Forwards the calls of both views to the JSON library, so that callers need only its forward
 * declarations. A view holds a bare pointer to a value owned elsewhere, and the child views it
 * hands out point inside that same value. The getters rely on the caller having checked the kind
 * first: the library throws when, say, a string is asked of a number.
 */
#include "platform/engine/JsonView.h"

#include "platform/engine/Json.h"

namespace rr {

bool JsonIn::IsNull() const { return json->is_null(); }
bool JsonIn::IsBool() const { return json->is_boolean(); }
bool JsonIn::IsInteger() const { return json->is_number_integer(); }
bool JsonIn::IsUnsigned() const { return json->is_number_unsigned(); }
bool JsonIn::IsNumber() const { return json->is_number(); }
bool JsonIn::IsString() const { return json->is_string(); }
bool JsonIn::IsArray() const { return json->is_array(); }
bool JsonIn::IsObject() const { return json->is_object(); }
// The library counts a lone number or string as size 1, hence the test of the kind.
std::size_t JsonIn::Size() const { return json->is_array() || json->is_object() ? json->size() : 0; }
JsonIn JsonIn::operator[](std::size_t i) const { return JsonIn((*json)[i]); }
bool JsonIn::Bool() const { return json->get<bool>(); }
long long JsonIn::Integer() const { return json->get<long long>(); }
// A negative number wraps instead of failing: -1 reads as 18446744073709551615.
unsigned long long JsonIn::Unsigned() const { return json->get<unsigned long long>(); }
double JsonIn::Number() const { return json->get<double>(); }
std::string JsonIn::String() const { return json->get<std::string>(); }
std::string JsonIn::Dump() const { return json->dump(); }

std::string JsonIn::ForEachMember(
    const std::function<std::string(const std::string& key, const nlohmann::json& value)>& visit) const {
  if (!json->is_object()) return "";
  for (auto& [key, value] : json->items()) {
    std::string e = visit(key, value);
    if (!e.empty()) return e;
  }
  return "";
}

void JsonOut::Null() { *json = nullptr; }
void JsonOut::Bool(bool v) { *json = v; }
void JsonOut::Integer(long long v) { *json = v; }
void JsonOut::Unsigned(unsigned long long v) { *json = v; }
void JsonOut::Number(double v) { *json = v; }
void JsonOut::String(const std::string& v) { *json = v; }
void JsonOut::Copy(const nlohmann::json& v) { *json = v; }
void JsonOut::Array() { *json = nlohmann::json::array(); }
JsonOut JsonOut::Append() {
  // The push can move the array's storage, so a view from an earlier Append must not be used after
  // it.
  json->push_back(nullptr);
  return JsonOut(json->back());
}
void JsonOut::Object() { *json = nlohmann::json::object(); }
JsonOut JsonOut::Member(const std::string& key) { return JsonOut((*json)[key]); }

}  // namespace rr
