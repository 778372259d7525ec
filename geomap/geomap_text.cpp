// Text helpers of the map unit's files: number scanning, attribute parsing, Boolean and number
// formatting, and line reading from streams.
#include "geomap/GeoMapText.h"

#include "kits/core/Orv_univconst.h"
#include "kits/num/Orv_math1.h"
#include "platform/codepage.h"
#include "platform/sysutils.h"

#include <algorithm>
#include <charconv>

namespace orv {

namespace {

// Any byte up to and including the space counts as blank, which covers tab, CR, LF and NUL. The
// unsigned cast keeps bytes 128 and above from turning negative and counting as blank.
bool IsAttributeBlank(char C) {
    return static_cast<unsigned char>(C) <= ' ';
}

// Converts the text collected by ScanFloatNumber ("." separator, blanks first, possibly ending
// in "." or in an exponent mark without digits).
double ConvertNumberText(std::string Text) {
    // Removes the leading blanks that ScanFloatNumber accepts in its start state.
    Text.erase(0, Text.find_first_not_of(' '));
    // Drops a dangling exponent mark and its sign, but only when the text has an 'E'. For example,
    // "2E+" becomes "2" and "1.5E-" becomes "1.5".
    while (!Text.empty() && (Text.back() == 'E' || Text.back() == '+' || Text.back() == '-') &&
           Text.find('E') != std::string::npos)
        Text.pop_back();
    // A trailing separator gets a zero digit, so "3." becomes "3.0".
    if (!Text.empty() && Text.back() == '.')
        Text += '0';
    bool negative = false;
    size_t first = 0;
    // The sign is taken off here and applied at the end because std::from_chars does not accept a
    // leading '+'.
    if (!Text.empty() && (Text[0] == '-' || Text[0] == '+')) {
        negative = Text[0] == '-';
        first = 1;
    }
    double value = 0;
    const char* begin = Text.data() + first;
    const char* end = Text.data() + Text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // An exponent out of range is read as underflow when the text holds "E-" and as overflow
    // otherwise. For example, "1E-5000" gives 0 and "1E9999" gives uc_MaxDouble.
    if (ec == std::errc::result_out_of_range)
        value = Text.find("E-") != std::string::npos ? 0.0 : uc_MaxDouble;
    else if (ec != std::errc() || ptr != end)
        value = 0;
    value = std::clamp(value, -uc_MaxDouble, uc_MaxDouble);
    return negative ? -value : value;
}

} // namespace

// Position is 1-based. On return it stands on the first character that was not taken into the
// number. The result is 0 whenever the text is not a number, for example when it is empty or all
// blanks. SeparatorMode 2 makes only ',' the decimal separator, 3 accepts both '.' and ',', and
// any other value accepts only '.'. Letters are upper-cased in code page 1252, so 'e' also marks
// an exponent.
double ScanFloatNumber(std::string_view Text, bool ExponentAllowed, int SeparatorMode,
                       int& Position) {
    enum TState {
        stStart,
        stSign,
        stInteger,
        stFraction,
        stFractionDigits,
        stExponent,
        stExponentSign,
        stExponentDigits,
        stDone,
        stError
    };
    if (Position < 1)
        Position = 1;
    std::string number;
    int exponentValue = 0;
    TState state = stStart;
    while (state != stDone && state != stError) {
        const size_t index = static_cast<size_t>(Position - 1);
        // Past the end, a 'Z' is read instead. It ends any state that has digits and is an error
        // in the start and sign states.
        const char c = index < Text.size()
                           ? static_cast<char>(Cp1252ToUpper(static_cast<uint8_t>(Text[index])))
                           : 'Z';
        const bool separator = (c == '.' && SeparatorMode != 2) ||
                               (c == ',' && (SeparatorMode == 2 || SeparatorMode == 3));
        const bool sign = c == '+' || c == '-';
        const bool blank = c == ' ';
        const bool digit = c >= '0' && c <= '9';
        const bool exponent = c == 'E';
        // Without exponents, an 'E' ends the number like any other non-digit.
        const TState onExponent = ExponentAllowed ? stExponent : stDone;
        TState next = stError;
        switch (state) {
        case stStart:
            next = separator ? stFraction
                   : sign    ? stSign
                   : blank   ? stStart
                   : digit   ? stInteger
                             : stError;
            break;
        case stSign:
            next = separator ? stFraction : digit ? stInteger : stError;
            break;
        case stInteger:
            // With mode 3, "12,5" is collected as "12.5". The ',' is stored as '.' so that
            // ConvertNumberText sees a single separator form.
            next = separator ? stFraction : digit ? stInteger : exponent ? onExponent : stDone;
            break;
        case stFraction:
        case stFractionDigits:
            // A second separator is an error, so "1.2.3" yields 0.
            next = separator ? stError : digit ? stFractionDigits : exponent ? onExponent : stDone;
            break;
        case stExponent:
            // After 'E', a blank, a separator or a second 'E' is an error, but any other character
            // simply ends the number.
            next = (separator || blank || exponent) ? stError
                   : sign                           ? stExponentSign
                   : digit                          ? stExponentDigits
                                                    : stDone;
            break;
        case stExponentSign:
            next = digit                                      ? stExponentDigits
                   : (separator || sign || blank || exponent) ? stError
                                                              : stDone;
            break;
        case stExponentDigits:
            next = digit ? stExponentDigits : stDone;
            break;
        default:
            break;
        }
        if (next != stDone && next != stError) {
            // Appending stops once the exponent exceeds 4200, since such a value is already out of
            // range. Position keeps advancing over the remaining digits. For example, "1E99999"
            // collects "1E9999".
            if (exponentValue <= 4200)
                number += separator ? '.' : c;
            if (next == stExponentDigits)
                exponentValue = std::min(exponentValue * 10 + (c - '0'), 100000);
            ++Position;
        }
        state = next;
    }
    return state == stDone ? ConvertNumberText(std::move(number)) : 0.0;
}

// Skips blanks, takes one sign, then reads digits. Position is left on the first non-digit. The
// arithmetic wraps modulo 2^32, so "4294967297" gives 1 and "-2147483648" gives INT32_MIN.
int32_t ScanInteger(std::string_view Text, int& Position) {
    if (Position < 1)
        Position = 1;
    const int length = static_cast<int>(Text.size());
    while (Position < length && Text[static_cast<size_t>(Position - 1)] == ' ')
        ++Position;
    // Text that is empty, or whose Position is past its end, yields 0 without moving further.
    if (Position > length)
        return 0;
    bool negative = false;
    const char first = Text[static_cast<size_t>(Position - 1)];
    if (first == '-' || first == '+') {
        negative = first == '-';
        ++Position;
    }
    uint32_t value = 0; // wraps like the 32-bit arithmetic of the file format's origin
    while (Position <= length) {
        const char c = Text[static_cast<size_t>(Position - 1)];
        if (c < '0' || c > '9')
            break;
        value = value * 10u + static_cast<uint32_t>(c - '0');
        ++Position;
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

// Returns the 1-based position of the N-th match, or 0. After a match the search resumes past it,
// so matches do not overlap: the second "aa" in "aaaa" is at 3. A Start below 1 counts as 1.
int PosOfNthOccurrence(std::string_view Pattern, std::string_view Text, int Start, int N,
                       bool IgnoreCase) {
    if (N <= 0 || Pattern.empty())
        return 0;
    std::string pattern(Pattern), text(Text);
    if (IgnoreCase) {
        pattern = LowerCase(pattern);
        text = LowerCase(text);
    }
    size_t from = static_cast<size_t>(std::max(Start, 1) - 1);
    for (int found = 0; from <= text.size();) {
        const size_t at = text.find(pattern, from);
        if (at == std::string::npos)
            return 0;
        if (++found == N)
            return static_cast<int>(at) + 1;
        from = at + pattern.size();
    }
    return 0;
}

// Only spaces are trimmed; tabs and other control bytes stay.
std::string TrimBlanks(std::string_view Text) {
    const size_t first = Text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(Text.substr(first, Text.find_last_not_of(' ') - first + 1));
}

// Reads one name=value pair starting at Position and leaves Position after it. The name is
// everything up to '=', trimmed of spaces, tabs, CR and LF. A value is either quoted, running to
// the closing quote or the end of the text, or bare, running to a blank or a quote. For example,
// in ` a = "x y" b=2`, the first call gives "a"/"x y" and the second gives "b"/"2".
int NextAttribute(std::string_view Text, int& Position, std::string& Name, std::string& Value) {
    Name.clear();
    Value.clear();
    if (Position < 1)
        Position = 1;
    const size_t length = Text.size();
    auto atEnd = [&] { return static_cast<size_t>(Position) > length; };
    auto take = [&] { return Text[static_cast<size_t>(Position++ - 1)]; };
    auto trimmedName = [&] {
        const size_t first = Name.find_first_not_of(" \t\r\n");
        Name = first == std::string::npos
                   ? std::string()
                   : Name.substr(first, Name.find_last_not_of(" \t\r\n") - first + 1);
    };
    if (atEnd())
        return naNothingLeft;
    bool sawEquals = false;
    while (!atEnd() && !sawEquals) {
        const char c = take();
        if (c == '"') {
            trimmedName();
            return naQuoteInName;
        }
        if (c == '=')
            sawEquals = true;
        else
            Name += c;
    }
    trimmedName();
    // With no '=' before the end, the name is returned with an empty value. Position is then past
    // the end, so the next call reports naNothingLeft.
    if (!sawEquals)
        return naFound;
    while (!atEnd() && IsAttributeBlank(Text[static_cast<size_t>(Position - 1)]))
        ++Position;
    if (atEnd())
        return naFound;
    const char opening = take();
    if (opening == '"') {
        while (!atEnd()) {
            const char c = take();
            if (c == '"')
                break;
            Value += c;
        }
        return naFound;
    }
    // Handles text such as "a==b".
    if (opening == '=')
        return naDoubleEquals;
    Value += opening;
    while (!atEnd()) {
        const char c = take();
        if (IsAttributeBlank(c) || c == '"')
            break;
        if (c == '=')
            return naEqualsInValue;
        Value += c;
    }
    return naFound;
}

// Names match without regard to case, and the first match wins. The scan stops at the first result
// other than naFound, so a malformed pair hides the pairs after it. An absent attribute and an
// empty value both give "".
std::string AttributeValue(std::string_view Text, std::string_view Name) {
    const std::string wanted = LowerCase(Name);
    int position = 1;
    std::string name, value;
    while (NextAttribute(Text, position, name, value) == naFound)
        if (LowerCase(name) == wanted)
            return value;
    return {};
}

std::string BoolToText(bool Value, int Style) {
    static constexpr std::pair<std::string_view, std::string_view> kTexts[] = {
        {"TRUE", "FALSE"}, {"T", "F"},   {".T.", ".F."}, {"1", "0"},
        {"-1", "0"},       {"FF", "00"}, {"YES", "NO"},  {"GOOD", "BAD"}};
    // A Style outside 1..7 falls back to "TRUE"/"FALSE".
    const auto& texts = kTexts[Style >= 1 && Style <= 7 ? Style : 0];
    return std::string(Value ? texts.first : texts.second);
}

// Only an EInOutError from Reset becomes false; other exceptions pass through.
bool TryOpenForReading(TTextFile& File) {
    try {
        File.Reset();
        return true;
    } catch (const EInOutError&) {
        return false;
    }
}

// Pads on the left to Width but never cuts text that is longer. For example, "3.14" at width 6
// becomes "  3.14".
std::string FormatFloatFixed(double Value, int Width, int Decimals) {
    std::string text = FormatFixed(Value, Decimals, '.');
    if (static_cast<int>(text.size()) < Width)
        text.insert(0, static_cast<size_t>(Width) - text.size(), ' ');
    return text;
}

// Reads one byte at a time up to and including '\n', then converts the bytes from code page 1252
// to UTF-8. When the stream runs out, EndOfStream is set and whatever was read is returned as it
// stands.
std::string ReadLineFromStream(TStream& Stream, bool& EndOfStream) {
    std::string bytes;
    EndOfStream = false;
    for (;;) {
        char c = 0;
        if (Stream.Read(&c, 1) != 1) {
            EndOfStream = true;
            return Cp1252ToUtf8(bytes);
        }
        bytes += c;
        if (c == '\n')
            break;
    }
    // At most two bytes are taken off, so both "\n" and "\r\n" endings are removed.
    for (int i = 0; i < 2 && !bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n'); ++i)
        bytes.pop_back();
    return Cp1252ToUtf8(bytes);
}

// Case-sensitive search for name=" with no blanks around '='. It returns the 1-based position just
// after the quote, or 0. For example, in `x id="7"` the pattern sits at index 2 and is 4 long, so
// the result is 7, the '7'.
int QuotedAttributeStart(std::string_view Text, std::string_view Name) {
    const std::string pattern = std::string(Name) + "=\"";
    const size_t at = Text.find(pattern);
    return at == std::string_view::npos ? 0 : static_cast<int>(at + pattern.size()) + 1;
}

std::string QuotedAttribute(std::string_view Text, std::string_view Name, bool& Found) {
    const int start = QuotedAttributeStart(Text, Name);
    Found = start > 0;
    if (!Found)
        return {};
    const size_t from = static_cast<size_t>(start - 1);
    // An unclosed quote makes the value run to the end of the text.
    const size_t close = Text.find('"', from);
    return std::string(Text.substr(from, close == std::string_view::npos ? close : close - from));
}

// ---- Sections and attributes of the landmark and symbol files ----

bool SkipToSection(TTextFile& File, std::string_view StartTag, const std::string& DataID) {
    // Lines are lower-cased before the search, so StartTag must be given in lower case. A line
    // qualifies only if it holds both the tag and "vorodivor". An empty DataID accepts the first
    // qualifying line; otherwise its trimmed id must equal DataID without regard to case. The file
    // is left just after the matching line.
    const std::string wanted = LowerCase(DataID);
    while (!File.Eof()) {
        const std::string line = LowerCase(File.ReadLn());
        if (line.find(StartTag) == std::string::npos || line.find("vorodivor") == std::string::npos)
            continue;
        bool hasId = false;
        if (wanted.empty() || TrimBlanks(QuotedAttribute(line, "id", hasId)) == wanted)
            return true;
    }
    return false;
}

int32_t IntegerAttribute(std::string_view Attributes, std::string_view Name) {
    int position = 1;
    // A missing attribute gives empty text, which ScanInteger reads as 0.
    return ScanInteger(AttributeValue(Attributes, Name), position);
}

TColor ColorAttribute(std::string_view Attributes, std::string_view Name) {
    int position = 1;
    return static_cast<TColor>(ScanHex(AttributeValue(Attributes, Name), position));
}

bool BooleanAttribute(std::string_view Attributes, std::string_view Name) {
    // A substring test, so "TRUE", "True" and "untrue" all count as true, while a missing
    // attribute gives false.
    return LowerCase(AttributeValue(Attributes, Name)).find("true") != std::string::npos;
}

TLandMarkElement LandMarkKindFromName(std::string_view Name) {
    static constexpr std::pair<std::string_view, TLandMarkElement> kKinds[] = {
        {"square", lmSquare},       {"triangle", lmTriangle}, {"circle", lmCircle},
        {"arrowfrom", lmArrowFrom}, {"arrowto", lmArrowTo},   {"crossbox", lmCrossBox},
        {"spade", lmSpade}};
    const std::string lower = LowerCase(Name);
    // Names must match exactly apart from case. Any other name, including an empty one, yields
    // lmCross, and no name maps to lmPlus or lmUserDef.
    for (const auto& [name, kind] : kKinds)
        if (lower == name)
            return kind;
    return lmCross;
}

// Replaces the quote and the angle brackets so the text can sit inside a quoted attribute of a tag
// without ending either. CR and LF become spaces to keep the text on one line.
std::string AttributeText(std::string_view Text) {
    std::string out(Text);
    for (char& c : out) {
        if (c == '"')
            c = '\'';
        else if (c == '<')
            c = '(';
        else if (c == '>')
            c = ')';
        else if (c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

} // namespace orv
