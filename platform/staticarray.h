// TStaticArray<T, Lo, Hi>: a fixed array indexed Lo..Hi exactly as the record layouts number it
// (so CalLines[1] is line 1), bounds-checked by assertion.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace orv {

template <typename T, int Lo, int Hi> class TStaticArray {
    static_assert(Hi >= Lo, "empty index range");

public:
    static constexpr int Low() { return Lo; }
    static constexpr int High() { return Hi; }
    static constexpr std::size_t Count() { return static_cast<std::size_t>(Hi - Lo + 1); }

    T& operator[](int i) {
        assert(i >= Lo && i <= Hi);
        return FItems[static_cast<std::size_t>(i - Lo)];
    }
    const T& operator[](int i) const {
        assert(i >= Lo && i <= Hi);
        return FItems[static_cast<std::size_t>(i - Lo)];
    }
    void Fill(const T& Value) { FItems.fill(Value); }

    auto begin() { return FItems.begin(); }
    auto end() { return FItems.end(); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    friend bool operator==(const TStaticArray&, const TStaticArray&) = default;

private:
    std::array<T, Count()> FItems{};
};

} // namespace orv
