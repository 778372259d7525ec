// The coordinate commands' common driver: line reading, field splitting, number parsing and
// buffered output (see batch.h).
#include "batch.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace orvterra {

namespace {

constexpr size_t kLineBufferSize = 64 * 1024; // the longest line read is one byte shorter
constexpr size_t kOutputBufferSize = 64 * 1024;
constexpr size_t kLongestNumberText = 400;  // 309 integer digits of the largest double, sign, ...
constexpr size_t kLongestLineResult = 4096; // a line's results: a few numbers and a zone

bool IsBlank(char C) {
    return C == ' ' || C == '\t';
}

bool IsBlankText(std::string_view Text) {
    for (char c : Text)
        if (!IsBlank(c))
            return false;
    return true;
}

// A field quoted for a message, shortened when long.
std::string Quoted(std::string_view Text) {
    constexpr size_t kShown = 40;
    if (Text.size() > kShown)
        return "\"" + std::string(Text.substr(0, kShown)) + "...\"";
    return "\"" + std::string(Text) + "\"";
}

// Reads lines into one fixed buffer. A line longer than the buffer is returned cut, flagged, and
// the rest of it skipped, so memory never grows with the input. Reads take what the input has at
// the moment, and BeforeWaiting runs before each of them (to flush the results so far), so that a
// person typing lines sees each result at once.
class TLineReader {
public:
    TLineReader(std::FILE* Input, std::function<void()> BeforeWaiting)
        : FInput(::fileno(Input)), FBeforeWaiting(std::move(BeforeWaiting)),
          FBuffer(new char[kLineBufferSize]) {}

    // The next line without its line end; false at the end of the input.
    bool Next(std::string_view& Line, bool& TooLong) {
        TooLong = false;
        for (;;) {
            const char* begin = FBuffer.get() + FBegin;
            const void* newline = std::memchr(begin, '\n', FEnd - FBegin);
            if (newline != nullptr) {
                const size_t length =
                    static_cast<size_t>(static_cast<const char*>(newline) - begin);
                Line = {begin, length};
                FBegin += length + 1;
                return true;
            }
            if (FAtEnd) {
                if (FBegin == FEnd)
                    return false;
                Line = {begin, FEnd - FBegin};
                FBegin = FEnd;
                return true;
            }
            if (FBegin == 0 && FEnd == kLineBufferSize) {
                Line = {begin, FEnd};
                TooLong = true;
                FBegin = FEnd;
                SkipRestOfLine();
                return true;
            }
            Refill();
        }
    }

    bool ReadFailed() const { return FFailed; }

private:
    // Moves the unread bytes to the front and reads behind them what the input has.
    void Refill() {
        std::memmove(FBuffer.get(), FBuffer.get() + FBegin, FEnd - FBegin);
        FEnd -= FBegin;
        FBegin = 0;
        FBeforeWaiting();
        ssize_t got = 0;
        do
            got = ::read(FInput, FBuffer.get() + FEnd, kLineBufferSize - FEnd);
        while (got < 0 && errno == EINTR);
        if (got <= 0) {
            FAtEnd = true;
            FFailed = got < 0;
            return;
        }
        FEnd += static_cast<size_t>(got);
    }

    void SkipRestOfLine() {
        for (;;) {
            FBegin = FEnd = 0;
            Refill();
            const void* newline = std::memchr(FBuffer.get(), '\n', FEnd);
            if (newline != nullptr) {
                FBegin = static_cast<size_t>(static_cast<const char*>(newline) - FBuffer.get()) + 1;
                return;
            }
            if (FAtEnd) {
                FBegin = FEnd;
                return;
            }
        }
    }

    int FInput;
    std::function<void()> FBeforeWaiting;
    std::unique_ptr<char[]> FBuffer;
    size_t FBegin = 0, FEnd = 0;
    bool FAtEnd = false;
    bool FFailed = false;
};

// Splits the data part of a line (before any comment) into fields separated by blanks, tabs and
// commas. Count counts every field, Text keeps the first TFields::kMax. A comma needs a field on
// either side.
bool SplitFields(std::string_view Data, TFields& Fields, std::string& Message) {
    Fields.Count = 0;
    bool afterComma = false;
    size_t i = 0;
    for (;;) {
        while (i < Data.size() && IsBlank(Data[i]))
            ++i;
        if (i == Data.size())
            break;
        if (Data[i] == ',') {
            if (Fields.Count == 0 || afterComma) {
                Message = "a comma without a number before it";
                return false;
            }
            afterComma = true;
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < Data.size() && !IsBlank(Data[i]) && Data[i] != ',')
            ++i;
        if (Fields.Count < TFields::kMax)
            Fields.Text[static_cast<size_t>(Fields.Count)] = Data.substr(start, i - start);
        ++Fields.Count;
        afterComma = false;
    }
    if (afterComma) {
        Message = "a comma without a number after it";
        return false;
    }
    return true;
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Plain decimals such as "-33.8688" with at most 15 significant digits and no exponent: the digits
// as an integer and one division by a power of ten, both exact, so the one rounding of the division
// gives the correctly rounded value. False (for from_chars to decide) for anything else.
bool ParsePlainDecimal(const char* First, const char* Last, double& Value) {
    const bool negative = First != Last && *First == '-';
    if (negative)
        ++First;
    uint64_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (const char* p = First; p != Last; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = digits * 10 + static_cast<uint64_t>(*p - '0');
            if (digits != 0 && ++count > 15)
                return false;
            decimals += point ? 1 : 0;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (Last - First == (point ? 1 : 0) || decimals > 22)
        return false; // no digits at all
    Value = static_cast<double>(digits) / kPowersOfTen[decimals];
    if (negative)
        Value = -Value;
    return true;
}

bool ParseNumber(std::string_view Text, double& Value) {
    const char* first = Text.data();
    const char* last = first + Text.size();
    if (first != last && *first == '+') {
        ++first; // from_chars takes no plus sign, and then no second sign either
        if (first != last && (*first == '-' || *first == '+'))
            return false;
    }
    if (ParsePlainDecimal(first, last, Value))
        return true;
    const auto [end, error] = std::from_chars(first, last, Value, std::chars_format::general);
    return error == std::errc() && end == last && first != last && std::isfinite(Value);
}

// Writes Value with Decimals decimals at Out and advances Out, when that can be done exactly from
// the product Value 10^Decimals: it must be below 2^52, and far enough from a half that its own
// rounding error cannot change the rounding to an integer. Otherwise (rarely) returns false and
// the caller formats the exact decimal expansion. The digits are those of std::to_chars.
bool FixedFast(double Value, int Decimals, char*& Out) {
    // "00" to "99": two digits per division.
    static constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324"
                                          "25262728293031323334353637383940414243444546474849"
                                          "50515253545556575859606162636465666768697071727374"
                                          "75767778798081828384858687888990919293949596979899";
    if (Decimals < 0 || Decimals > 17)
        return false;
    const double scaled = std::fabs(Value) * kPowersOfTen[Decimals];
    if (!(scaled < 4.0e15))
        return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole; // exact below 2^52
    // The product is off the exact one by at most half a unit in its last place.
    if (std::fabs(fraction - 0.5) <= scaled * 2.3e-16 + 1e-300)
        return false;
    uint64_t digits = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    char text[32];
    char* end = text + sizeof text;
    char* p = end;
    while (digits >= 100) {
        const size_t pair = static_cast<size_t>(digits % 100) * 2;
        digits /= 100;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    }
    if (digits >= 10) {
        *--p = kDigitPairs[digits * 2 + 1];
        *--p = kDigitPairs[digits * 2];
    } else {
        *--p = static_cast<char>('0' + digits);
    }
    while (end - p <= Decimals) // at least one digit before the point
        *--p = '0';
    if (Value < 0)
        *Out++ = '-';
    const char* point = end - Decimals;
    while (p != point)
        *Out++ = *p++;
    if (Decimals > 0) {
        *Out++ = '.';
        while (p != end)
            *Out++ = *p++;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TOutput
// ---------------------------------------------------------------------------------------------

TOutput::TOutput(std::FILE* File) : FFile(File), FBuffer(new char[kOutputBufferSize]) {}

void TOutput::Reserve(size_t Bytes) {
    if (FUsed + Bytes > kOutputBufferSize)
        Flush();
}

void TOutput::Text(std::string_view Text) {
    while (!Text.empty()) {
        Reserve(1);
        const size_t n = std::min(Text.size(), kOutputBufferSize - FUsed);
        std::memcpy(FBuffer.get() + FUsed, Text.data(), n);
        FUsed += n;
        Text.remove_prefix(n);
    }
}

void TOutput::Char(char C) {
    Reserve(1);
    FBuffer[FUsed++] = C;
}

void TOutput::Number(double Value, int Decimals) {
    if (!std::isfinite(Value)) {
        FNonFinite = true;
        Char('*');
        return;
    }
    if (Value == 0)
        Value = 0.0; // no "-0.000"
    Reserve(kLongestNumberText);
    char* out = FBuffer.get() + FUsed;
    if (!FixedFast(Value, Decimals, out)) {
        out =
            std::to_chars(out, out + kLongestNumberText, Value, std::chars_format::fixed, Decimals)
                .ptr;
    }
    FUsed = static_cast<size_t>(out - FBuffer.get());
}

void TOutput::Integer(int64_t Value) {
    Reserve(24);
    char* out = FBuffer.get() + FUsed;
    FUsed += static_cast<size_t>(std::to_chars(out, out + 24, Value).ptr - out);
}

size_t TOutput::BeginLine() {
    Reserve(kLongestLineResult);
    return FUsed;
}

void TOutput::Rewind(size_t Mark) {
    if (Mark <= FUsed)
        FUsed = Mark;
}

bool TOutput::Flush() {
    if (FUsed > 0 && std::fwrite(FBuffer.get(), 1, FUsed, FFile) != FUsed)
        FFailed = true;
    FUsed = 0;
    if (std::fflush(FFile) != 0)
        FFailed = true;
    return !FFailed;
}

// ---------------------------------------------------------------------------------------------
// Fields and the driver
// ---------------------------------------------------------------------------------------------

bool ReadNumbers(const TFields& Fields, int First, int Count, double* Values,
                 std::string& Message) {
    for (int i = 0; i < Count; ++i) {
        const std::string_view text = Fields.Text[static_cast<size_t>(First + i)];
        if (!ParseNumber(text, Values[i])) {
            Message = "cannot read " + Quoted(text) + " as a number";
            return false;
        }
    }
    return true;
}

std::string FieldCountMessage(const TFields& Fields, std::string_view Expected) {
    return "expected " + std::string(Expected) + ", found " + std::to_string(Fields.Count) +
           (Fields.Count == 1 ? " field" : " fields");
}

bool ReadNumberFields(const TFields& Fields, int MinCount, int MaxCount, std::string_view Expected,
                      double* Values, std::string& Message) {
    if (Fields.Count < MinCount || Fields.Count > MaxCount) {
        Message = FieldCountMessage(Fields, Expected);
        return false;
    }
    return ReadNumbers(Fields, 0, Fields.Count, Values, Message);
}

std::string NumberText(double Value) {
    char text[32];
    return {text, std::to_chars(text, text + sizeof text, Value).ptr};
}

namespace {

class TConversion {
public:
    TConversion(std::FILE* Output, std::FILE* Errors, const TLineConverter& Convert)
        : FOut(Output), FErrors(Errors), FConvert(Convert) {}

    // Converts one line and writes its output line; LineNumber 0 stands for the command line.
    void Line(std::string_view Line, int64_t LineNumber, bool TooLong) {
        if (TooLong) {
            FOut.Text("*\n");
            Report(LineNumber,
                   "longer than " + std::to_string(kLineBufferSize - 1) + " characters");
            return;
        }
        if (!Line.empty() && Line.back() == '\r')
            Line.remove_suffix(1);
        const size_t hash = Line.find('#');
        const std::string_view data = Line.substr(0, hash);
        if (IsBlankText(data)) { // empty and comment-only lines are echoed
            FOut.Text(Line);
            FOut.Char('\n');
            return;
        }
        TLineResult result = TLineResult::Unreadable;
        const size_t mark = FOut.BeginLine();
        FOut.ClearNonFinite();
        if (SplitFields(data, FFields, FMessage))
            result = FConvert(FFields, FOut, FMessage);
        if (result == TLineResult::Converted && FOut.NonFinite()) {
            result = TLineResult::Rejected;
            FMessage = "the result is not a finite number";
        }
        if (result == TLineResult::Unreadable) {
            FOut.Rewind(mark);
            FOut.Char('*');
        }
        if (hash != std::string_view::npos) {
            FOut.Char(' ');
            FOut.Text(Line.substr(hash));
        }
        FOut.Char('\n');
        if (result != TLineResult::Converted)
            Report(LineNumber, FMessage);
    }

    // Writes out the results so far (while the input is awaited).
    void FlushSoFar() { FOut.Flush(); }
    bool OutputFailed() const { return FOut.Failed(); }

    // Flushes the output; returns the exit status.
    int Finish(bool InputFailed) {
        if (InputFailed) {
            std::fprintf(FErrors, "orvterra: cannot read the input: %s\n", std::strerror(errno));
            FOut.Flush();
            return 2;
        }
        if (!FOut.Flush()) {
            std::fprintf(FErrors, "orvterra: cannot write the output: %s\n", std::strerror(errno));
            return 2;
        }
        return FBadLines > 0 ? 1 : 0;
    }

private:
    void Report(int64_t LineNumber, const std::string& Message) {
        ++FBadLines;
        if (LineNumber > 0)
            std::fprintf(FErrors, "orvterra: line %lld: %s\n", static_cast<long long>(LineNumber),
                         Message.c_str());
        else
            std::fprintf(FErrors, "orvterra: %s\n", Message.c_str());
    }

    TOutput FOut;
    std::FILE* FErrors;
    const TLineConverter& FConvert;
    TFields FFields;
    std::string FMessage;
    int64_t FBadLines = 0;
};

} // namespace

int RunConversion(const std::vector<std::string>& Args, std::FILE* Input, std::FILE* Output,
                  std::FILE* Errors, const TLineConverter& Convert) {
    TConversion conversion(Output, Errors, Convert);
    if (!Args.empty()) {
        std::string line;
        for (const auto& arg : Args)
            line += (line.empty() ? "" : " ") + arg;
        conversion.Line(line, 0, false);
        return conversion.Finish(false);
    }
    TLineReader reader(Input, [&conversion] { conversion.FlushSoFar(); });
    std::string_view line;
    bool tooLong = false;
    for (int64_t number = 1; !conversion.OutputFailed() && reader.Next(line, tooLong); ++number)
        conversion.Line(line, number, tooLong);
    return conversion.Finish(reader.ReadFailed());
}

int RunConversion(const std::vector<std::string>& Args, const TLineConverter& Convert) {
    return RunConversion(Args, stdin, stdout, stderr, Convert);
}

} // namespace orvterra
