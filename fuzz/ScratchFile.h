// One temporary file per fuzz process into which each input is written, for readers that take a
// file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace orvfuzz {

// Writes Data to the process's scratch file named after Prefix and returns its name.
inline std::string WriteScratchFile(const char* Prefix, const uint8_t* Data, size_t Size) {
    static const std::string name = [Prefix] {
        std::string pattern = std::string("/tmp/") + Prefix + "-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            std::abort();
        ::close(fd);
        return pattern;
    }();
    FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (Size > 0 && std::fwrite(Data, 1, Size, file) != Size)
        std::abort();
    std::fclose(file);
    return name;
}

} // namespace orvfuzz
