// Angle, date-time and hexadecimal text; random decisions; 1-2-5 rounding.
#include "kits/num/Orv_math1.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>

namespace orv {

namespace {
// At least two digits: 7 gives '07', while 123 keeps all three.
std::string TwoDigits(int64_t Value) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(Value));
    return buf;
}

// "ip" with "Decimals" digits after the point taken from the fraction part "frac" (< 10^d).
std::string WithDecimals(const std::string& IntegerPart, int64_t Fraction, int Decimals) {
    // The fraction is zero-padded to Decimals digits: fraction 5 with 3 decimals gives IntegerPart
    // followed by '.005'.
    if (Decimals == 0)
        return IntegerPart;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", Decimals, static_cast<long long>(Fraction));
    return IntegerPart + "." + buf;
}
} // namespace

std::string DegreeToStr(double Angle, TDegreeFormat Format, int Decimals) {
    Decimals = std::clamp(Decimals, 0, 12);
    if (!std::isfinite(Angle))
        return "NAN";
    const double scale = std::pow(10.0, Decimals);
    // Units of the last field shown per degree.
    const double unitsPerDegree = Format == dgfDegMin      ? 60.0 * scale
                                  : Format == dgfDegMinSec ? 3600.0 * scale
                                                           : scale;
    const double scaled = std::fabs(Angle) * unitsPerDegree;
    // 9.0e18 lies below the int64 maximum of about 9.22e18, so the conversion below stays defined;
    // larger values give 'NAN'.
    if (scaled >= 9.0e18)
        return "NAN";
    // Rounded once to whole units of the last field, then split by integer division so carries
    // propagate: 59.996' with two decimals is 5999.6 hundredths, rounds to 6000 and prints as one
    // more degree with 00.00'.
    const auto total = static_cast<int64_t>(std::nearbyint(scaled));
    const auto unit = static_cast<int64_t>(scale);
    // The sign follows the rounded total, so -0.0001 with no decimals prints without '-'.
    std::string text = total != 0 && Angle < 0 ? "-" : "";
    switch (Format) {
    // Example: 47.5 with 3 decimals is 2850000 thousandths of a minute; 2850000 / 60000 gives 47
    // degrees and the remainder 30000 gives '30.000'.
    case dgfDegMin: {
        const int64_t perDegree = 60 * unit;
        const int64_t minutes = total % perDegree;
        text += std::to_string(total / perDegree) + "\xC2\xB0" +
                WithDecimals(TwoDigits(minutes / unit), minutes % unit, Decimals) + "'";
        break;
    }
    case dgfDegMinSec: {
        const int64_t perDegree = 3600 * unit;
        const int64_t perMinute = 60 * unit;
        // rest is what remains after whole degrees; seconds is what remains of it after whole
        // minutes, both in units of 1/scale second.
        const int64_t rest = total % perDegree;
        const int64_t seconds = rest % perMinute;
        text += std::to_string(total / perDegree) + "\xC2\xB0" + TwoDigits(rest / perMinute) + "'" +
                WithDecimals(TwoDigits(seconds / unit), seconds % unit, Decimals) + "\"";
        break;
    }
    default:
        text += WithDecimals(std::to_string(total / unit), total % unit, Decimals) + "\xC2\xB0";
        break;
    }
    return text;
}

// ---------------------------------------------------------------------------------------------

namespace {
constexpr std::array<std::array<const char*, 12>, 2> kMonthAbbrev = {{
    {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"},
    {"jan", "feb", "mär", "apr", "mai", "jun", "jul", "aug", "sep", "okt", "nov", "dez"},
}};
} // namespace

TDateTime ScanDateTime(std::string_view Text, std::string_view Format, TLanguage Language,
                       int& Code) {
    // Fields the format does not mention keep these values: year 0, month 1, day 1 and midnight.
    int fields[6] = {0, 1, 1, 0, 0, 0}; // year, month, day, hour, minute, second
    size_t t = 0;
    size_t f = 0;
    auto fail = [&](size_t Pos) {
        Code = static_cast<int>(Pos) + 1;
        return 0.0;
    };
    while (f < Format.size()) {
        const char fc = Format[f];
        // A run of equal format characters forms one field whose length is the digit count: 'yyyy'
        // reads exactly four digits.
        size_t run = 1;
        while (f + run < Format.size() && Format[f + run] == fc)
            ++run;
        int field = -1;
        switch (fc) {
        case 'y':
            field = 0;
            break;
        case 'm':
            field = 1;
            break;
        case 'd':
            field = 2;
            break;
        case 'H':
            field = 3;
            break;
        case 'M':
            field = 4;
            break;
        case 'S':
            field = 5;
            break;
        default:
            break;
        }
        // Only a run of exactly three 'm' reads a name; 'mm' reads two digits, and 'M' (minutes)
        // differs by case.
        if (field == 1 && run == 3) {
            // Month name abbreviation of the language, compared without regard to ASCII case.
            const auto& names = kMonthAbbrev[Language == lanGerman ? 1 : 0];
            int month = 0;
            for (int i = 0; i < 12 && month == 0; ++i) {
                const std::string_view name = names[static_cast<size_t>(i)];
                // The length check keeps substr inside Text; t cannot exceed Text.size() here
                // since each earlier advance was bounds-checked.
                if (Text.size() - t >= name.size() &&
                    LowerCase(Text.substr(t, name.size())) == name)
                    month = i + 1;
            }
            if (month == 0)
                return fail(t);
            fields[1] = month;
            // Advances by the name's byte length, which for a name with a non-ASCII letter exceeds
            // its letter count.
            t += std::string_view(names[static_cast<size_t>(month - 1)]).size();
        } else if (field >= 0) {
            int value = 0;
            for (size_t k = 0; k < run; ++k, ++t) {
                if (t >= Text.size() || Text[t] < '0' || Text[t] > '9')
                    return fail(t);
                value = value * 10 + (Text[t] - '0');
            }
            fields[field] = value;
        } else {
            // Any other format character must appear in Text literally, once per repetition in the
            // run.
            for (size_t k = 0; k < run; ++k, ++t)
                if (t >= Text.size() || Text[t] != fc)
                    return fail(t);
        }
        f += run;
    }
    TDateTime date = 0, time = 0;
    // An impossible combination such as day 31 of month 2 fails with Code 1, as fail(0) reports
    // position 0 + 1.
    if (!TryEncodeDate(fields[0], fields[1], fields[2], date))
        return fail(0);
    if (!TryEncodeTime(fields[3], fields[4], fields[5], 0, time))
        return fail(0);
    Code = 0;
    // Before 1899-12-30 the fraction counts away from zero, as DecodeTime reads it.
    return date < 0 ? date - time : date + time;
}

// ---------------------------------------------------------------------------------------------

std::string Hex(uint64_t Value, int Digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    // Digits come out lowest first and padding zeros are appended before the reversal, so they end
    // up leading: Hex(0x1F, 4) builds 'F1', then 'F100', then '001F'. The do-while gives '0' for
    // value 0.
    do {
        s += kDigits[Value & 0xF];
        Value >>= 4;
    } while (Value != 0);
    // Padding stops at 64 digits whatever Digits asks for.
    if (Digits > static_cast<int>(s.size()))
        s.append(static_cast<size_t>(std::min(Digits, 64)) - s.size(), '0');
    std::reverse(s.begin(), s.end());
    return s;
}

uint64_t ScanHex(std::string_view Text, int& Position) {
    // Position is 1-based and raised to 1 if below; at() gives -1 outside Text, which stops every
    // loop at the end.
    if (Position < 1)
        Position = 1;
    auto at = [&](int p) -> int {
        return p >= 1 && static_cast<size_t>(p) <= Text.size()
                   ? static_cast<unsigned char>(Text[static_cast<size_t>(p - 1)])
                   : -1;
    };
    auto digit = [](int c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    while (at(Position) == ' ' || at(Position) == '\t')
        ++Position;
    // '0x' is skipped only when a hex digit follows, so '0x' alone reads the '0' and leaves
    // Position on the 'x'.
    if (at(Position) == '$')
        ++Position;
    else if (at(Position) == '0' && (at(Position + 1) == 'x' || at(Position + 1) == 'X') &&
             digit(at(Position + 2)) >= 0)
        Position += 2;
    uint64_t value = 0;
    // Each digit shifts the value 4 bits left, so beyond 16 digits the high bits fall off.
    // Example: '  $ff' from Position 1 gives 255 and leaves Position at 6.
    for (int d = digit(at(Position)); d >= 0; d = digit(at(Position))) {
        value = (value << 4) | static_cast<uint64_t>(d);
        ++Position;
    }
    return value;
}

// ---------------------------------------------------------------------------------------------

namespace {
std::mt19937_64& Generator() {
    // A fixed initial seed makes runs repeatable even without RandSeed; the generator is created
    // on first use.
    static std::mt19937_64 generator(0x5DEECE66DULL);
    return generator;
}
} // namespace

void RandSeed(uint64_t Seed) {
    Generator().seed(Seed);
}

bool BRandom(double P) {
    // 53 random bits give a uniform double in [0, 1).
    const double u = static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
    // u lies in [0, 1), so P <= 0 never passes and P >= 1 always does.
    return u < P;
}

double Round125(double X) {
    // The negated test also rejects NaN, for which every comparison is false.
    if (!(std::isfinite(X) && X > 0))
        return 0;
    // X = mantissa * 10^exponent with 1 <= mantissa < 10; log10 may be one off near powers of ten.
    auto exponent = static_cast<int>(std::floor(std::log10(X)));
    auto scaled = [](double Step, int E) {
        // Negative powers of ten are not exact doubles: divide by the exact positive power.
        return E >= 0 ? Step * std::pow(10.0, E) : Step / std::pow(10.0, -E);
    };
    // Corrects an exponent that log10 rounding put one off, so that 1 <= mantissa < 10 holds
    // below.
    if (X / scaled(1, exponent) >= 10)
        ++exponent;
    else if (X < scaled(1, exponent))
        --exponent;
    const double mantissa = X / scaled(1, exponent);
    double step;
    // Each boundary is the geometric mean of neighbouring steps: 300 has mantissa 3 < sqrt(10) and
    // gives 200; 0.004 has mantissa 4, between sqrt(10) and sqrt(50), and gives 0.005; mantissa 8
    // gives step 10, the next power.
    if (mantissa < std::sqrt(2.0))
        step = 1;
    else if (mantissa < std::sqrt(10.0))
        step = 2;
    else if (mantissa < std::sqrt(50.0))
        step = 5;
    else
        step = 10;
    return scaled(step, exponent);
}

} // namespace orv
