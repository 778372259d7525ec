// System utilities of the platform layer: exceptions, file names and files, dates and times,
// number text and the rounding helpers that every unit above relies on.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace orv {

// ---------------------------------------------------------------------------------------------
// Exceptions
// ---------------------------------------------------------------------------------------------

// Base of every exception of the library; carries a message text.
class Exception : public std::exception {
public:
    explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// A file operation failed. ErrorCode is the system's errno value (0 when the failure is not a
// system error, such as a short read); the message names the file and the reason.
class EInOutError : public Exception {
public:
    EInOutError(std::string Message, int ErrorCode) : Exception(std::move(Message)), FCode(ErrorCode) {}
    int ErrorCode() const noexcept { return FCode; }

private:
    int FCode;
};

// A value could not be converted or assigned.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Raises EInOutError for FileName with the reason of the system error code Code ("Cannot open
// file "x": No such file or directory").
[[noreturn]] void RaiseInOutError(std::string_view Action, std::string_view FileName, int Code);

// ---------------------------------------------------------------------------------------------
// Rounding. Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), as everywhere in the library.
// ---------------------------------------------------------------------------------------------

// Rounds to the nearest int32, halves to even. Values outside the int32 range (and NaN) raise
// EConvertError instead of invoking undefined behaviour.
int32_t Round(double Value);
// The same for 64-bit results.
int64_t RoundInt64(double Value);
// Truncates toward zero into an int32; out-of-range values raise EConvertError.
int32_t Trunc(double Value);
// The integer part as a double (toward zero).
double Int(double Value);
// The fractional part (Value - Int(Value)).
double Frac(double Value);

// ---------------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------------

// ASCII letter case; other bytes are left unchanged.
std::string LowerCase(std::string_view Text);
std::string UpperCase(std::string_view Text);
// Removes leading and trailing characters up to and including the blank (code <= 32).
std::string Trim(std::string_view Text);
// Case-insensitive ASCII comparison for equality.
bool SameText(std::string_view A, std::string_view B);

// The decimal separator used by FloatToStr and StrToFloat: the user's locale's ("." or ","), read
// once from the environment; SetDecimalSeparator overrides it (for example in tests).
char DecimalSeparator();
void SetDecimalSeparator(char Separator);

// General format: the shortest text of up to 15 significant digits without trailing zeros, in
// exponent form ("1E-5", "1.5E20") for magnitudes below 0.0001 or with more than 15 integer digits,
// with DecimalSeparator(). NaN gives "NAN", infinities "INF" and "-INF".
std::string FloatToStr(double Value);
// Fixed-point text with exactly Decimals decimals and the given separator, "-" when negative, no
// padding. Halves of the decimal expansion round to even, as the C library does.
std::string FormatFixed(double Value, int Decimals, char Separator = '.');
// Reads a decimal number with either "." or DecimalSeparator(); raises EConvertError on bad text.
double StrToFloat(std::string_view Text);
// Like StrToFloat but reports failure by result.
bool TryStrToFloat(std::string_view Text, double& Value);
// Reads a decimal integer; raises EConvertError on bad text or overflow.
int32_t StrToInt(std::string_view Text);
bool TryStrToInt(std::string_view Text, int32_t& Value);
std::string IntToStr(int64_t Value);

// ---------------------------------------------------------------------------------------------
// File names ("/" is the separator; "\" is accepted as one too, for names written on Windows)
// ---------------------------------------------------------------------------------------------

// The directory part including its trailing separator, empty when there is none.
std::string ExtractFilePath(std::string_view FileName);
// The name without its directory.
std::string ExtractFileName(std::string_view FileName);
// The extension including its dot, empty when there is none (a leading dot of a name is no
// extension separator only when it is the whole name's first character).
std::string ExtractFileExt(std::string_view FileName);
// FileName with its extension replaced by Extension (which includes its dot, or is empty).
std::string ChangeFileExt(std::string_view FileName, std::string_view Extension);
bool IsPathDelimiter(char C);

// ---------------------------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------------------------

// True when FileName names an existing regular file.
bool FileExists(const std::string& FileName);
bool DirectoryExists(const std::string& Name);
// The name of an existing regular file that equals FileName but for the letter case of its last
// component (ASCII), FileName itself when it exists, or empty when there is none. Names that files
// written on case-insensitive systems store in another case are found this way.
std::string FindFileIgnoringCase(const std::string& FileName);
// Deletes a file; false when it could not be deleted.
bool DeleteFile(const std::string& FileName);
// Renames (moves) a file; false when the system refused.
bool RenameFile(const std::string& OldName, const std::string& NewName);
// The size of a file in bytes; raises EInOutError when it cannot be read.
int64_t FileSize(const std::string& FileName);

// ---------------------------------------------------------------------------------------------
// Dates and times. TDateTime counts days since 1899-12-30; the fraction is the time of day.
// ---------------------------------------------------------------------------------------------

using TDateTime = double;

// True and the value for a valid calendar date (years 1..9999).
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time);
// The same, raising EConvertError for an invalid date or time.
TDateTime EncodeDate(int Year, int Month, int Day);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day);
// The time of day to the nearest millisecond.
void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec);
bool IsLeapYear(int Year);
int DaysInMonth(int Year, int Month);
// The current local date and time.
TDateTime Now();
// The last modification time of a file in local time; raises EInOutError when unreadable.
TDateTime FileAge(const std::string& FileName);
// Converts a POSIX time (seconds since 1970, UTC) to local TDateTime and back.
TDateTime UnixToDateTime(int64_t Seconds);
// ISO 8601 text of a date-time: "yyyy-mm-ddTHH:MM:SS".
std::string DateTimeToISO8601(TDateTime Value);

} // namespace orv
