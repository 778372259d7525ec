// The batch driver of orvterra's coordinate commands: line handling (comments, commas, blank and
// overlong lines, CR LF), bad lines, exit status, and the number reading and writing.
#include "batch.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace orvterra;

namespace {

// Captured standard output, captured standard error, and the exit status of one run. Status stays
// −1 unless RunConversion sets it.
struct TRun {
    std::string Out, Err;
    int Status = -1;
};

// Runs Converter over Input (or Args) with the output and messages captured.
TRun Convert(const std::string& Input, const TLineConverter& Converter,
             const std::vector<std::string>& Args = {}) {
    // The input goes through a real temporary FILE. The rewind is needed after writing, or reading
    // would start at the end and see no lines.
    std::FILE* in = std::tmpfile();
    std::fwrite(Input.data(), 1, Input.size(), in);
    std::rewind(in);
    char *outText = nullptr, *errText = nullptr;
    size_t outSize = 0, errSize = 0;
    // open_memstream grows a malloc'd buffer whose pointer and size are only settled once the
    // stream is flushed or closed.
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    TRun run;
    run.Status = RunConversion(Args, in, out, err, Converter);
    std::fclose(in);
    // Closing the streams before the assign calls is what makes outText and outSize hold the
    // complete output.
    std::fclose(out);
    std::fclose(err);
    run.Out.assign(outText, outSize);
    run.Err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return run;
}

// Adds two or three numbers; a negative sum is out of range.
TLineResult Sum(const TFields& Fields, TOutput& Out, std::string& Message) {
    // The array is zeroed, so a two-number line sums with v[2] = 0.
    double v[3] = {0, 0, 0};
    // On failure ReadNumberFields has already set Message, and an Unreadable line becomes "*" in
    // the output.
    if (!ReadNumberFields(Fields, 2, 3, "2 or 3 numbers", v, Message))
        return TLineResult::Unreadable;
    const double sum = v[0] + v[1] + v[2];
    if (sum < 0) {
        // A Rejected line writes its own placeholder text, which the driver prints in place of
        // "*": "- -" for "-5 1".
        Out.Text("- -");
        Message = "negative sum";
        return TLineResult::Rejected;
    }
    // The sum is written with two decimals and the first number with none. For "1.5,2.25" that
    // gives "3.75 2", because 1.5 rounded to 0 decimals is written as "2".
    Out.Number(sum, 2);
    Out.Column(v[0], 0);
    return TLineResult::Converted;
}

} // namespace

TEST(OrvterraBatch, MixedLinesGiveOneOutputLineEach) {
    // Line numbers count every input line, blank and comment lines included. Tabs, spaces around
    // commas and a trailing CR are all accepted as separators or line ends.
    const std::string input = "1 2\n"
                              "\n"
                              "# a comment line\n"
                              "1.5,2.25 # trailing comment\n"
                              "  3\t4 , 5\r\n"
                              "   \n"
                              "abc 2\n"
                              "1 2 3 4 5\n"
                              "-5 1\n"
                              "+1 1e2\n"
                              ",1 2\n"
                              "1,,2\n"
                              "1 2,\n"
                              "nan 1\n"
                              "1e999 1\n"
                              "+-1 2\n"
                              "7 8"; // no line end at the end of the input
    const TRun run = Convert(input, Sum);
    EXPECT_EQ(run.Out, "3.00 1\n"
                       "\n"
                       "# a comment line\n"
                       "3.75 2 # trailing comment\n"
                       "12.00 3\n"
                       "   \n"
                       "*\n"
                       "*\n"
                       "- -\n"
                       "101.00 1\n"
                       "*\n"
                       "*\n"
                       "*\n"
                       "*\n"
                       "*\n"
                       "*\n"
                       "15.00 7\n");
    // "+1 1e2" is read (leading plus, exponent), while "+-1", "nan" and "1e999", which overflows a
    // double, are refused. Each bad line still produces exactly one output line.
    EXPECT_EQ(run.Err, "orvterra: line 7: cannot read \"abc\" as a number\n"
                       "orvterra: line 8: expected 2 or 3 numbers, found 5 fields\n"
                       "orvterra: line 9: negative sum\n"
                       "orvterra: line 11: a comma without a number before it\n"
                       "orvterra: line 12: a comma without a number before it\n"
                       "orvterra: line 13: a comma without a number after it\n"
                       "orvterra: line 14: cannot read \"nan\" as a number\n"
                       "orvterra: line 15: cannot read \"1e999\" as a number\n"
                       "orvterra: line 16: cannot read \"+-1\" as a number\n");
    // Any Unreadable or Rejected line makes the exit status 1, even though all other lines are
    // converted.
    EXPECT_EQ(run.Status, 1);
}

TEST(OrvterraBatch, GoodInputExitsWithZeroAndArgumentsAreOneLine) {
    EXPECT_EQ(Convert("1 2\n3 4\n", Sum).Status, 0);
    // Empty input produces no output at all, not even an empty line.
    EXPECT_EQ(Convert("", Sum).Out, "");

    // When arguments are given, standard input is ignored and the arguments form a single line.
    const TRun args = Convert("ignored 1\n", Sum, {"1", "2"});
    EXPECT_EQ(args.Out, "3.00 1\n");
    EXPECT_EQ(args.Status, 0);
    const TRun bad = Convert("", Sum, {"1", "x"});
    EXPECT_EQ(bad.Out, "*\n");
    // Argument errors carry no line number.
    EXPECT_EQ(bad.Err, "orvterra: cannot read \"x\" as a number\n"); // no line number
    EXPECT_EQ(bad.Status, 1);
}

TEST(OrvterraBatch, OverlongLineIsReportedAndSkipped) {
    // 200000 nines exceed the 65535-character limit. The line gets one "*", and reading resumes
    // correctly at the next line "5 5".
    const std::string input = "1 2\n" + std::string(200000, '9') + " 1\n5 5\n";
    const TRun run = Convert(input, Sum);
    EXPECT_EQ(run.Out, "3.00 1\n*\n10.00 5\n");
    EXPECT_EQ(run.Err, "orvterra: line 2: longer than 65535 characters\n");
    EXPECT_EQ(run.Status, 1);
}

TEST(OrvterraBatch, NonFiniteResultIsRejected) {
    // The converter reports success, but the driver checks the written value itself and replaces a
    // non-finite result with "*".
    const TRun run = Convert("1 2\n", [](const TFields&, TOutput& Out, std::string&) {
        Out.Number(std::numeric_limits<double>::infinity(), 3);
        return TLineResult::Converted;
    });
    EXPECT_EQ(run.Out, "*\n");
    EXPECT_EQ(run.Err, "orvterra: line 1: the result is not a finite number\n");
    EXPECT_EQ(run.Status, 1);
}

// Many lines pass through the fixed buffers in order, with lines split across buffer refills.
TEST(OrvterraBatch, LargeInputStreamsThroughInOrder) {
    std::string input, expected;
    // The comment length cycles through 0..6, so line boundaries fall at shifting offsets within
    // the fixed buffers. Each output line is i + 0.5 with two decimals, then i, then the copied
    // comment.
    for (int i = 0; i < 200000; ++i) {
        input +=
            std::to_string(i) + " 0.5 # " + std::string(static_cast<size_t>(i % 7), 'x') + "\n";
        expected += std::to_string(i) + ".50 " + std::to_string(i) + " # " +
                    std::string(static_cast<size_t>(i % 7), 'x') + "\n";
    }
    const TRun run = Convert(input, Sum);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    // EXPECT_TRUE on the comparison avoids printing the two multi-megabyte strings when they
    // differ.
    EXPECT_TRUE(run.Out == expected);
}

// Numbers are written by a fast path where that is exact and by std::to_chars otherwise; the
// digits must be those of std::to_chars in every case, including halves and tiny negatives.
TEST(OrvterraBatch, NumbersMatchToChars) {
    // Ties such as 0.125 at 2 decimals and 2.5 at 0 are exactly representable, so the fast path
    // must break them the same way std::to_chars does.
    std::vector<std::pair<double, int>> cases = {
        {0.125, 2},        {0.375, 2},   {2.5, 0},      {3.5, 0},  {-0.0004, 3},    {-0.0, 3},
        {1e15, 3},         {4e15, 0},    {123.456, 17}, {1e-7, 9}, {0.5, 0},        {9.9995, 3},
        {5411943.7935, 3}, {-1.0005, 3}, {1e300, 2},    {99.5, 0}, {999999.9995, 3}};
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> magnitude(-8.0, 16.0);
    std::uniform_int_distribution<int> decimals(0, 12);
    for (int i = 0; i < 100000; ++i) {
        // Magnitudes span 10^-8 to 10^16, and the sign alternates with i.
        const double v = std::pow(10.0, magnitude(rng)) * (i % 2 ? -1 : 1);
        cases.push_back({v, decimals(rng)});
        // Values whose scaled form ends in exactly .5 at the last decimal, and next to them.
        const int d = decimals(rng) % 6;
        // For v = 3.14159 and d = 2: floor(314.159) + 0.5 = 314.5, divided by 100 gives 3.145. The
        // neighbour toward zero is added next.
        const double tie = (std::floor(std::fabs(v) * std::pow(10.0, d)) + 0.5) / std::pow(10.0, d);
        cases.push_back({tie, d});
        cases.push_back({std::nextafter(tie, 0.0), d});
    }
    for (const auto& [value, decimals] : cases) {
        char* text = nullptr;
        size_t size = 0;
        std::FILE* file = open_memstream(&text, &size);
        {
            TOutput out(file);
            out.Number(value, decimals);
            out.Flush();
        }
        std::fclose(file);
        char expected[400];
        // Only an exact minus zero is normalised. -0.0004 at 3 decimals keeps its sign and is
        // expected as "-0.000".
        const double shown = value == 0 ? 0.0 : value; // minus zero is written as 0
        const auto end = std::to_chars(expected, expected + sizeof expected, shown,
                                       std::chars_format::fixed, decimals)
                             .ptr;
        ASSERT_EQ(std::string(text, size), std::string(expected, end))
            << value << " with " << decimals << " decimals";
        std::free(text);
    }
}

// Numbers are read by a fast path for plain decimals and by std::from_chars otherwise; both give
// the correctly rounded double.
TEST(OrvterraBatch, NumbersReadLikeFromChars) {
    // 9007199254740993 is 2^53 + 1, which no double holds, so it tests rounding to a neighbour.
    // The leading zeros and the 17-digit 0.30000000000000004 push past plain short decimals.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "48.8583",
                                      "-33.8688",
                                      ".5",
                                      "5.",
                                      "0.000000000000001",
                                      "123456789012345",
                                      "1234567890123456",
                                      "9007199254740993",
                                      "1e5",
                                      "1.5E-3",
                                      "00000000000000000000012.5",
                                      "0.30000000000000004"};
    std::mt19937_64 rng(11);
    std::uniform_int_distribution<int> digits(1, 17), point(0, 17), digit(0, 9);
    for (int i = 0; i < 100000; ++i) {
        // Every third text is negative. With n digits and the point at position p, p = 0 gives a
        // leading ".", and p ≥ n gives an integer. For example, n = 3 and p = 1 give "d.dd".
        std::string t = i % 3 ? "" : "-";
        const int n = digits(rng), p = point(rng);
        for (int k = 0; k < n; ++k) {
            if (k == p)
                t += '.';
            t += static_cast<char>('0' + digit(rng));
        }
        texts.push_back(t);
    }
    for (const auto& t : texts) {
        TFields fields;
        // A single field holding the text, which ReadNumbers reads into one double.
        fields.Text[0] = t;
        fields.Count = 1;
        double read = 0, expected = 0;
        std::string message;
        ASSERT_TRUE(ReadNumbers(fields, 0, 1, &read, message)) << t << ": " << message;
        std::from_chars(t.data(), t.data() + t.size(), expected);
        ASSERT_EQ(read, expected) << t;
        // -0.0 == 0.0 compares equal, so the sign bit is checked separately to make "-0" stay
        // negative.
        ASSERT_EQ(std::signbit(read), std::signbit(expected)) << t;
    }
}
