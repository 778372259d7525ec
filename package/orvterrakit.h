// The library's version.
#pragma once

namespace orv {

// The version of the loaded library as "major.minor.patch".
const char* OrvTerraKitVersion();

} // namespace orv
