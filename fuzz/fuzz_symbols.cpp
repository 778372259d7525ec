// Fuzz target for the symbol file reader: any input must read without crashing, reading outside
// a buffer or allocating beyond what the input can describe. The reader takes a text file, so
// each input is written to one temporary file first.
#include "ScratchFile.h"
#include "geomap/SymbolRepository.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string name = orvfuzz::WriteScratchFile("fuzz_symbols", Data, Size);
    orv::TSymbolRepository repository(nullptr);
    if (repository.LoadFromFile(name, "")) {
        // Every symbol read is reachable; one past the count reads the default symbol.
        const int32_t n = repository.NumEntries();
        if (n < 0 || static_cast<size_t>(n) > Size)
            __builtin_trap();
        if (n > 0)
            (void)repository.Symbols(n);
        if (!(repository.Symbols(n + 1) == orv::DefaultSymbolRecord()))
            __builtin_trap();
    }
    return 0;
}
