/*
 * Compiles the JSON printer, lexer and parser templates once, for the two kinds of input, to
 * supply the code that the header's extern declarations leave out elsewhere.
 */
#include "platform/engine/Json.h"

template class nlohmann::detail::serializer<nlohmann::json>;
template class nlohmann::detail::json_sax_dom_parser<nlohmann::json>;
template class nlohmann::detail::json_sax_dom_callback_parser<nlohmann::json>;
template class nlohmann::detail::lexer<nlohmann::json, rr::json_detail::StringInput>;
template class nlohmann::detail::lexer<nlohmann::json, rr::json_detail::TextInput>;
template class nlohmann::detail::parser<nlohmann::json, rr::json_detail::StringInput>;
template class nlohmann::detail::parser<nlohmann::json, rr::json_detail::TextInput>;
