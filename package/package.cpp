// The package unit of orvterrakit_rt_106X6: its version, for programs that check what they loaded.
#include "package/orvterrakit.h"

namespace orv {

const char* OrvTerraKitVersion() { return ORVTERRAKIT_VERSION; }

} // namespace orv
