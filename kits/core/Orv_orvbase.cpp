// Base kit globals.
#include "kits/core/Orv_orvbase.h"

namespace orv {

double ProcStat = 0;
std::function<void(double)> MathFeedBackProc;
bool AbortMathProc = false;

} // namespace orv
