// File-name helpers of the base kit.
#include "kits/core/Orv_filesys.h"

#include "platform/sysutils.h"

namespace orv {

std::string StripExtension(std::string_view Path) { return ChangeFileExt(Path, ""); }

std::string StripPath(std::string_view Path) { return ExtractFileName(Path); }

} // namespace orv
