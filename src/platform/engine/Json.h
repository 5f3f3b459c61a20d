#pragma once
// The JSON library, for the files that parse or print JSON. Its parser and printer are class
// templates that every such file would compile again, at a second or two each; they are compiled
// once, in Json.cpp, and the declarations below make every other file call those. Include this,
// not <nlohmann/json.hpp>: a file that includes the library itself still works, only builds slower.
#include <nlohmann/json.hpp>

#include <string>

namespace rr::json_detail {
/// The inputs the game parses from: std::string and text in memory (also "..."_json).
using StringInput = nlohmann::detail::iterator_input_adapter<std::string::const_iterator>;
using TextInput = nlohmann::detail::iterator_input_adapter<const char*>;
}  // namespace rr::json_detail

extern template class nlohmann::detail::serializer<nlohmann::json>;
extern template class nlohmann::detail::json_sax_dom_parser<nlohmann::json>;
extern template class nlohmann::detail::json_sax_dom_callback_parser<nlohmann::json>;
extern template class nlohmann::detail::lexer<nlohmann::json, rr::json_detail::StringInput>;
extern template class nlohmann::detail::lexer<nlohmann::json, rr::json_detail::TextInput>;
extern template class nlohmann::detail::parser<nlohmann::json, rr::json_detail::StringInput>;
extern template class nlohmann::detail::parser<nlohmann::json, rr::json_detail::TextInput>;
