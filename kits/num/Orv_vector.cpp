// TVector storage with checked indices.
#include "kits/num/Orv_vector.h"

#include "kits/core/Orv_orvbase.h"

#include <algorithm>
#include <string>

namespace orv {

// Negative lengths are clamped to 0, and resizing keeps the first min(old, new) values.
void TVector::SetVecSize(int32_t N) { FData.resize(static_cast<size_t>(std::max(N, 0)), 0.0); }

double& TVector::At(int32_t i) {
    if (i < 1 || i > NrOfElem())
        throw EORVError("TVector: index " + std::to_string(i) + " outside 1.." +
                        std::to_string(NrOfElem()));
    // Index 1 maps to storage slot 0.
    return FData[static_cast<size_t>(i - 1)];
}

void TVector::Fill(double Value) { std::fill(FData.begin(), FData.end(), Value); }

} // namespace orv
