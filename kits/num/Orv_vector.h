// Numerics kit: TVector, a vector of doubles indexed from 1.
#pragma once

#include <cstdint>
#include <vector>

namespace orv {

// Indices outside 1..NrOfElem() raise EORVError.
class TVector {
public:
    TVector() = default;
    explicit TVector(int32_t N) { SetVecSize(N); }
    // New length; kept values stay, new elements are 0.
    void SetVecSize(int32_t N);
    int32_t NrOfElem() const { return static_cast<int32_t>(FData.size()); }
    void SetVal(int32_t i, double Value) { At(i) = Value; }
    double GetVal(int32_t i) const { return const_cast<TVector*>(this)->At(i); }
    void Fill(double Value);

private:
    double& At(int32_t i);
    std::vector<double> FData;
};

} // namespace orv
