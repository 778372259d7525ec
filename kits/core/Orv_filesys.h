// Base kit: file-name helpers.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// The path without its extension (the last "." of the name part and what follows it); unchanged
// when the name has no extension.
std::string StripExtension(std::string_view Path);
// The name without its directory.
std::string StripPath(std::string_view Path);

} // namespace orv
