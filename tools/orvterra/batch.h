// The coordinate commands' common driver: they convert the coordinates given on the command line
// or, without any, every line of standard input, in the manner of the classic batch converters.
//
// Input lines hold numbers separated by blanks, tabs or commas; "#" starts a comment, which is
// copied to the end of the result line; a line with nothing but a comment, and an empty line, are
// echoed unchanged. Each input line gives exactly one output line. A line that cannot be read gives
// "*" and a message with its line number on standard error, and the work goes on; the exit status
// is then 1. Memory stays constant whatever the input's size: lines are read into one fixed buffer
// (a longer line is reported and skipped) and results go out through another, which is written out
// when it fills and whenever the input has to be waited for, so typed lines are answered at once.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvterra {

// The fields of one input line (numbers or, for a UTM zone, a zone with its band letter).
struct TFields {
    static constexpr int kMax = 4;
    std::array<std::string_view, kMax> Text;
    int Count = 0;
};

// Buffered output with fixed-point numbers; writes to File when the buffer fills and at Flush.
class TOutput {
public:
    explicit TOutput(std::FILE* File);
    TOutput(const TOutput&) = delete;
    TOutput& operator=(const TOutput&) = delete;

    void Text(std::string_view Text);
    void Char(char C);
    // Value with Decimals decimals and "." as separator; "*" for a value that is not finite (and
    // NonFinite() becomes true). Minus zero is written as 0.
    void Number(double Value, int Decimals);
    // A blank, then Number.
    void Column(double Value, int Decimals) {
        Char(' ');
        Number(Value, Decimals);
    }
    void Integer(int64_t Value);

    // Makes room for one line's results, so that they never straddle a flush; then the position
    // of the next byte, to which Rewind goes back (dropping the line's partial output).
    size_t BeginLine();
    void Rewind(size_t Mark);
    bool NonFinite() const { return FNonFinite; }
    void ClearNonFinite() { FNonFinite = false; }

    // Writes out what is buffered; false when the file refused it.
    bool Flush();
    bool Failed() const { return FFailed; }

private:
    void Reserve(size_t Bytes);

    std::FILE* FFile;
    std::unique_ptr<char[]> FBuffer;
    size_t FUsed = 0;
    bool FNonFinite = false;
    bool FFailed = false;
};

// What became of one line.
enum class TLineResult {
    Converted,  // the result is written
    Unreadable, // the fields are not what the command reads; the driver writes "*"
    Rejected,   // readable but outside the range of the conversion; the command wrote what it shows
};

// Converts the fields of one line, writing the result columns to Out, or explains in Message why
// it cannot. Called once per line; must not keep Fields.
using TLineConverter =
    std::function<TLineResult(const TFields& Fields, TOutput& Out, std::string& Message)>;

// The fields' texts as numbers, exactly Count of them from First on; false with a message when a
// field is not a finite decimal number.
bool ReadNumbers(const TFields& Fields, int First, int Count, double* Values, std::string& Message);
// Message for a line with the wrong number of fields, such as "expected 2 numbers, found 3".
std::string FieldCountMessage(const TFields& Fields, std::string_view Expected);
// The whole line as MinCount..MaxCount numbers; false with a message otherwise, which names what is
// Expected ("2 numbers (latitude, longitude)") when the count is wrong.
bool ReadNumberFields(const TFields& Fields, int MinCount, int MaxCount, std::string_view Expected,
                      double* Values, std::string& Message);
// The shortest text that reads back as Value, for messages.
std::string NumberText(double Value);

// Runs Convert on Args (the coordinates of the command line) or, when Args is empty, on every line
// of Input (read through its file descriptor), writing to Output and reporting bad lines to Errors.
// Returns the exit status: 0, 1 when any line was unreadable or rejected, 2 when the output could
// not be written.
int RunConversion(const std::vector<std::string>& Args, std::FILE* Input, std::FILE* Output,
                  std::FILE* Errors, const TLineConverter& Convert);

// The same on the process's standard streams.
int RunConversion(const std::vector<std::string>& Args, const TLineConverter& Convert);

} // namespace orvterra
