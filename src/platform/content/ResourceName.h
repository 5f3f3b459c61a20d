#pragma once
// Resource names come from content files and the command line; they become paths under the
// content directory, so only names that stay inside it are accepted.
#include <string>
#include <string_view>

namespace rr {

/// True for a relative name of non-empty parts joined by '/', none "." or "..", no backslash or
/// control byte ("click", "music/garage"); such a name cannot reach outside its folder.
bool IsResourceName(std::string_view name);

/// The one error line for a rejected name: what it was and what a name must look like.
std::string ResourceNameError(std::string_view kind, std::string_view name);

}  // namespace rr
