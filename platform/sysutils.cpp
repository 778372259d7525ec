// Implementation of the system utilities: rounding, number text, file names, files, dates.
#include "platform/sysutils.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <limits>
#include <locale>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

// Builds the message as Action, the quoted file name and a reason, e.g. Cannot open file "a.txt":
// No such file or directory. A Code of 0 has no strerror text, so it is reported as an unexpected
// end of file; the code itself is kept in the exception.
void RaiseInOutError(std::string_view Action, std::string_view FileName, int Code) {
    std::string msg(Action);
    msg += " \"";
    msg += FileName;
    msg += "\": ";
    msg += Code != 0 ? std::strerror(Code) : "unexpected end of file";
    throw EInOutError(msg, Code);
}

// ---------------------------------------------------------------------------------------------
// Rounding
// ---------------------------------------------------------------------------------------------

namespace {
[[noreturn]] void RaiseRange(double Value) {
    char buf[64];
    // %.17g prints enough significant digits to tell any two doubles apart, so the message shows
    // the exact value that failed.
    std::snprintf(buf, sizeof buf, "%.17g", Value);
    throw EConvertError(std::string("Value out of integer range: ") + buf);
}
} // namespace

// nearbyint(2.5) gives 2.0 and nearbyint(3.5) gives 4.0. The range test is written negated so that
// NaN, which fails every comparison, also raises rather than reaching the cast.
int32_t Round(double Value) {
    // nearbyint follows the current rounding mode, which is round-to-nearest-even by default.
    const double r = std::nearbyint(Value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        RaiseRange(Value);
    return static_cast<int32_t>(r);
}

int64_t RoundInt64(double Value) {
    const double r = std::nearbyint(Value);
    // The upper bound is strict: 2^63 is exactly representable as a double and lies just outside
    // int64, while the largest int64 is not representable and would itself round up to 2^63.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        RaiseRange(Value);
    return static_cast<int64_t>(r);
}

int32_t Trunc(double Value) {
    // The range is checked after truncation, so 2147483647.9 becomes 2147483647 and passes, while
    // 2147483648.0 raises.
    const double t = std::trunc(Value);
    if (!(t >= -2147483648.0 && t <= 2147483647.0))
        RaiseRange(Value);
    return static_cast<int32_t>(t);
}

double Int(double Value) {
    return std::trunc(Value);
}
double Frac(double Value) {
    // The result keeps the sign of Value: Frac(-1.25) is -0.25.
    return Value - std::trunc(Value);
}

// ---------------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------------

std::string LowerCase(std::string_view Text) {
    std::string s(Text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return s;
}

std::string UpperCase(std::string_view Text) {
    std::string s(Text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
    return s;
}

std::string Trim(std::string_view Text) {
    size_t b = 0, e = Text.size();
    // The cast to unsigned char keeps bytes of 128 and above from counting as negative, so only
    // control characters and the space are trimmed.
    while (b < e && static_cast<unsigned char>(Text[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(Text[e - 1]) <= 32)
        --e;
    return std::string(Text.substr(b, e - b));
}

bool SameText(std::string_view A, std::string_view B) {
    // Strings of different length can never match, so they are rejected before any character is
    // folded.
    if (A.size() != B.size())
        return false;
    for (size_t i = 0; i < A.size(); ++i) {
        char a = A[i], b = B[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a + 32);
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b + 32);
        if (a != b)
            return false;
    }
    return true;
}

namespace {
char LocaleDecimalSeparator() {
    try {
        // Constructing a locale from the environment throws when the environment names a locale
        // the library does not know; that case, and any separator other than a comma, falls back
        // to a dot.
        const std::locale user("");
        const char sep = std::use_facet<std::numpunct<char>>(user).decimal_point();
        return sep == ',' ? ',' : '.';
    } catch (const std::exception&) {
        return '.';
    }
}
char& DecimalSeparatorRef() {
    // The locale is read only on the first call. A value stored by SetDecimalSeparator later stays
    // in this static for the rest of the process.
    static char separator = LocaleDecimalSeparator();
    return separator;
}
} // namespace

char DecimalSeparator() {
    return DecimalSeparatorRef();
}
void SetDecimalSeparator(char Separator) {
    DecimalSeparatorRef() = Separator;
}

std::string FloatToStr(double Value) {
    if (std::isnan(Value))
        return "NAN";
    if (std::isinf(Value))
        return Value < 0 ? "-INF" : "INF";
    if (Value == 0)
        return "0";
    // 15 significant digits, correctly rounded by the C library.
    char buf[40];
    // Example: 1234.5 prints as 1.23450000000000e+03. The first digit plus the 14 after the point
    // give 15 significant digits, and the exponent is parsed from the text after 'e'.
    std::snprintf(buf, sizeof buf, "%.14e", Value);
    // buf: [-]d.dddddddddddddde[+-]xx
    const bool negative = buf[0] == '-';
    const char* p = buf + (negative ? 1 : 0);
    std::string digits;
    digits += p[0];
    digits.append(p + 2, 14);
    const char* e = std::strchr(p, 'e');
    int exponent = std::atoi(e + 1);
    // Trailing zeros of the mantissa are dropped; at least one digit always remains. In the
    // example 123450000000000 becomes 12345.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const char sep = DecimalSeparator();
    std::string out = negative ? "-" : "";
    // Example: 1e-5 has exponent -5 and gives 1E-5. A value of 0.00012 has exponent -4, is written
    // in plain form and gives 0.00012.
    if (exponent < -4 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1) {
            out += sep;
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(exponent);
    } else if (exponent < 0) {
        out += '0';
        out += sep;
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        // Example: for 1234.5 the exponent is 3, so there are 4 integer digits, 1234, and the
        // rest, 5, follows the separator. For 1500 the digits 15 are padded with two zeros.
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out += sep;
            out.append(digits, intDigits);
        }
    }
    return out;
}

std::string FormatFixed(double Value, int Decimals, char Separator) {
    if (!std::isfinite(Value))
        return FloatToStr(Value);
    // The clamp keeps the output within the 400-byte buffer. The largest double has 309 integer
    // digits, plus a sign, a point and at most 40 decimals.
    Decimals = std::clamp(Decimals, 0, 40);
    std::string s(400, '\0');
    const int n = std::snprintf(s.data(), s.size(), "%.*f", Decimals, Value);
    s.resize(static_cast<size_t>(std::max(n, 0)));
    if (Separator != '.')
        std::replace(s.begin(), s.end(), '.', Separator);
    // "-0.000" is written without its sign: the value is zero at the shown precision.
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("0.,", 1) == std::string::npos)
        s.erase(0, 1);
    return s;
}

bool TryStrToFloat(std::string_view Text, double& Value) {
    std::string t = Trim(Text);
    if (t.empty())
        return false;
    const char sep = DecimalSeparator();
    // Replacing the locale separator with a dot lets both forms parse, since from_chars only
    // accepts a dot.
    if (sep != '.')
        std::replace(t.begin(), t.end(), sep, '.');
    const char* first = t.data();
    // from_chars does not accept a leading plus sign, so it is skipped here.
    if (*first == '+')
        ++first;
    double v = 0;
    auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), v);
    // The whole trimmed text must be consumed: "1.5x" fails. Value is left unchanged on any
    // failure.
    if (ec != std::errc() || ptr != t.data() + t.size())
        return false;
    Value = v;
    return true;
}

double StrToFloat(std::string_view Text) {
    double v = 0;
    if (!TryStrToFloat(Text, v))
        throw EConvertError("\"" + std::string(Text) + "\" is not a valid floating point value");
    return v;
}

bool TryStrToInt(std::string_view Text, int32_t& Value) {
    std::string t = Trim(Text);
    const char* first = t.data();
    if (!t.empty() && *first == '+')
        ++first;
    int32_t v = 0;
    auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), v);
    // Empty text, a non-number and an out-of-range number (ec is result_out_of_range, e.g.
    // 2147483648) all return false without touching Value.
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size())
        return false;
    Value = v;
    return true;
}

int32_t StrToInt(std::string_view Text) {
    int32_t v = 0;
    if (!TryStrToInt(Text, v))
        throw EConvertError("\"" + std::string(Text) + "\" is not a valid integer value");
    return v;
}

std::string IntToStr(int64_t Value) {
    return std::to_string(Value);
}

// ---------------------------------------------------------------------------------------------
// File names
// ---------------------------------------------------------------------------------------------

bool IsPathDelimiter(char C) {
    return C == '/' || C == '\\';
}

namespace {
// Returns the index just past the last separator, or 0 when there is none. For dir/a.txt it is 4.
size_t NameStart(std::string_view FileName) {
    size_t i = FileName.size();
    while (i > 0 && !IsPathDelimiter(FileName[i - 1]))
        --i;
    return i;
}
// Position of the extension's dot, or npos.
size_t ExtensionDot(std::string_view FileName) {
    const size_t start = NameStart(FileName);
    const size_t dot = FileName.rfind('.');
    // A dot before the name start belongs to a directory, as in v1.2/readme. A dot at the name
    // start, as in .profile, marks a hidden name, not an extension. Both cases return npos.
    if (dot == std::string_view::npos || dot < start || dot == start)
        return std::string_view::npos;
    return dot;
}
} // namespace

// The directory part keeps its trailing separator, so callers can append a name directly.
std::string ExtractFilePath(std::string_view FileName) {
    return std::string(FileName.substr(0, NameStart(FileName)));
}

std::string ExtractFileName(std::string_view FileName) {
    return std::string(FileName.substr(NameStart(FileName)));
}

std::string ExtractFileExt(std::string_view FileName) {
    const size_t dot = ExtensionDot(FileName);
    return dot == std::string_view::npos ? std::string() : std::string(FileName.substr(dot));
}

std::string ChangeFileExt(std::string_view FileName, std::string_view Extension) {
    const size_t dot = ExtensionDot(FileName);
    // Example: a/b.txt with .bak gives a/b.bak. For a/b, which has no extension, .bak is appended.
    std::string s(FileName.substr(0, dot == std::string_view::npos ? FileName.size() : dot));
    s += Extension;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------------------------

bool FileExists(const std::string& FileName) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as existing. Directories and
    // other special files return false.
    return ::stat(FileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& Name) {
    struct stat st {};
    return ::stat(Name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FindFileIgnoringCase(const std::string& FileName) {
    if (FileExists(FileName))
        return FileName;
    const std::string directory = ExtractFilePath(FileName);
    const std::string name = ExtractFileName(FileName);
    // A name ending in a separator has no last component to match.
    if (name.empty())
        return {};
    // An empty directory part means the current directory. Otherwise the directory part ends in a
    // separator, so the concatenations below form a valid path.
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr)
        return {};
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
        // The FileExists test skips directories and other entries whose names match. The first
        // match in readdir order wins, and that order is not specified.
        if (SameText(entry->d_name, name) && FileExists(directory + entry->d_name)) {
            found = directory + entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool DeleteFile(const std::string& FileName) {
    return ::unlink(FileName.c_str()) == 0;
}

bool RenameFile(const std::string& OldName, const std::string& NewName) {
    return std::rename(OldName.c_str(), NewName.c_str()) == 0;
}

int64_t FileSize(const std::string& FileName) {
    struct stat st {};
    if (::stat(FileName.c_str(), &st) != 0)
        RaiseInOutError("Cannot read file", FileName, errno);
    return static_cast<int64_t>(st.st_size);
}

// ---------------------------------------------------------------------------------------------
// Dates and times
// ---------------------------------------------------------------------------------------------

namespace {
// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Shifts January and February into the previous year, so each counted year starts in March and
    // the leap day falls at its end. 146097 is the number of days in a 400-year Gregorian cycle.
    // Example: 1970-01-01 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
// This is the inverse of DaysFromCivil. The March-based year is mapped back, and the year is
// incremented again for January and February.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}
constexpr int64_t kUnixEpochDays = 25569; // 1970-01-01 as a TDateTime
constexpr double kMSecsPerDay = 86400000.0;
} // namespace

bool IsLeapYear(int Year) {
    // 1900 is not a leap year; 2000 is.
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

int DaysInMonth(int Year, int Month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returning 0 for an invalid month also makes TryEncodeDate reject any day, because every Day
    // above 0 exceeds it.
    if (Month < 1 || Month > 12)
        return 0;
    return days[Month - 1] + (Month == 2 && IsLeapYear(Year) ? 1 : 0);
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date) {
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 ||
        Day > DaysInMonth(Year, Month))
        return false;
    // Example: 1970-01-01 gives 0 days plus 25569, which is 25569.0.
    Date = static_cast<double>(DaysFromCivil(Year, Month, Day) + kUnixEpochDays);
    return true;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time) {
    if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 ||
        MSec > 999)
        return false;
    // Example: 12:00:00.000 is 43200000 ms, giving 0.5 of a day.
    Time = ((Hour * 3600.0 + Min * 60.0 + Sec) * 1000.0 + MSec) / kMSecsPerDay;
    return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
    TDateTime d = 0;
    if (!TryEncodeDate(Year, Month, Day, d))
        throw EConvertError("Invalid argument to date encode");
    return d;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
    TDateTime t = 0;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, t))
        throw EConvertError("Invalid argument to time encode");
    return t;
}

namespace {
// Splits a date-time into whole days and milliseconds of the day, rounding to the millisecond.
// Negative values count the fraction away from 1899-12-30 as the platform's format does.
void SplitDateTime(TDateTime Value, int64_t& Days, int64_t& MSecs) {
    // Non-finite values and values beyond ±3e6 days are rejected before the casts to int64.
    if (!std::isfinite(Value) || std::fabs(Value) > 3.0e6)
        throw EConvertError("Invalid date-time value");
    const double whole = std::trunc(Value);
    // The time comes from the absolute fraction. Example: -1.25 gives Days -1 and 21600000 ms
    // (06:00).
    int64_t ms = static_cast<int64_t>(std::llround(std::fabs(Value - whole) * kMSecsPerDay));
    int64_t days = static_cast<int64_t>(whole);
    // Rounding can reach a full day, e.g. 0.99999999999 rounds to 86400000 ms. The remainder is
    // reset and the day carried one step away from zero.
    if (ms >= 86400000) {
        ms -= 86400000;
        days += Value < 0 ? -1 : 1;
    }
    Days = days;
    MSecs = ms;
}
} // namespace

void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day) {
    int64_t days = 0, ms = 0;
    SplitDateTime(Date, days, ms);
    // Example: 25569.75 splits into 25569 days, which is 0 after the epoch shift, giving
    // 1970-01-01.
    CivilFromDays(days - kUnixEpochDays, Year, Month, Day);
}

void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec) {
    int64_t days = 0, ms = 0;
    SplitDateTime(Time, days, ms);
    // Example: 0.75 is 64800000 ms, giving 18:00:00.000.
    Hour = static_cast<int>(ms / 3600000);
    Min = static_cast<int>(ms / 60000 % 60);
    Sec = static_cast<int>(ms / 1000 % 60);
    MSec = static_cast<int>(ms % 1000);
}

TDateTime UnixToDateTime(int64_t Seconds) {
    const std::time_t t = static_cast<std::time_t>(Seconds);
    std::tm local{};
    // Uses the local broken-down time, so the result is local wall-clock time. If the conversion
    // fails, the plain UTC offset from 1970-01-01 is used instead.
    if (::localtime_r(&t, &local) == nullptr)
        return static_cast<double>(kUnixEpochDays) + static_cast<double>(Seconds) / 86400.0;
    return static_cast<double>(
               DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
               kUnixEpochDays) +
           (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) / 86400.0;
}

TDateTime Now() {
    struct timespec ts {};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    // Nanoseconds are truncated to whole milliseconds and added as a fraction of a day on top of
    // the local time of the current second.
    return UnixToDateTime(ts.tv_sec) + (ts.tv_nsec / 1000000) / kMSecsPerDay;
}

TDateTime FileAge(const std::string& FileName) {
    struct stat st {};
    if (::stat(FileName.c_str(), &st) != 0)
        RaiseInOutError("Cannot read file", FileName, errno);
    // st_mtime carries whole seconds, so the result has no sub-second part.
    return UnixToDateTime(st.st_mtime);
}

std::string DateTimeToISO8601(TDateTime Value) {
    int y, mo, d, h, mi, s, ms;
    // Date and time both go through SplitDateTime with the same rounding. A value within half a
    // millisecond of midnight therefore moves to the next day in both parts together. The
    // milliseconds are decoded but not printed.
    DecodeDate(Value, y, mo, d);
    DecodeTime(Value, h, mi, s, ms);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, h, mi, s);
    return buf;
}

} // namespace orv
