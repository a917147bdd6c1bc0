#include "bbs/number_reading.h"

#include <gtest/gtest.h>

#include "bbs/command_line.h"

namespace bbs {
namespace {

struct LanguageCase {
  const char* tail;  // as typed after the program name
  Language expected;
};

// The command tails of the language table, read and rounded.
const LanguageCase kLanguageCases[] = {
    {"1", Language::Dutch},      {" 1", Language::Dutch},     {"+1", Language::Dutch},
    {"01", Language::Dutch},     {"1.4", Language::Dutch},    {"0.6", Language::Dutch},
    {"1E0", Language::Dutch},    {"1d0", Language::Dutch},    {"&H1", Language::Dutch},
    {"&O1", Language::Dutch},    {"&1", Language::Dutch},     {"1 abc", Language::Dutch},
    {"1,5", Language::Dutch},    {"1e", Language::Dutch},     // exponent letter without digits: exponent 0
    {"2", Language::English},    {"0", Language::English},    {"-1", Language::English},
    {"1.5", Language::English},  // half to even: 2
    {"0.5", Language::English},  // half to even: 0
    {"12", Language::English},   {"1 2", Language::English},  // blanks inside: 12
    {"abc", Language::English},  {"&HFFFF", Language::English}, {"E1", Language::English},
    {"&", Language::English},    {"&HX", Language::English},  {"\t", Language::English},
    {"32767", Language::English}, {"-32768.5", Language::English},
};

TEST(CommandLanguage, TailsChooseTheLanguageOfTheTable) {
  for (const LanguageCase& row : kLanguageCases) {
    std::string text = command_text({row.tail});
    std::optional<double> value = read_number(text);
    ASSERT_TRUE(value) << row.tail;
    std::optional<std::int16_t> number = round_half_even_int16(*value);
    ASSERT_TRUE(number) << row.tail;
    EXPECT_EQ(choose_language(*number), row.expected) << "tail '" << row.tail << "'";
  }
}

struct ValueCase {
  const char* text;
  double expected;
};

const ValueCase kValueCases[] = {
    {"&HFFFF", -1},           // 0..65535 taken as signed 16 bits
    {"&H8000", -32768},
    {"&H10000", 65536},       // beyond 16 bits: signed 32 bits
    {"&HFFFFFFFF", -1},
    {"&O17", 15},
    {"&17", 15},              // any other character after & means octal
    {"&18", 1},               // 8 is no octal digit: reading stops
    {"&H 1", 0},              // no blanks in the based form
    {"&H-1", -1},
    {"  \t\n42", 42},         // leading blanks, tabs and line feeds skipped
    {"1 2 . 5", 12.5},        // blanks anywhere inside a decimal number
    {"- 3", -3},
    {"1.2.3", 1.2},           // a second point ends the number
    {"1E+2", 100},
    {"1D-2", 0.01},
    {"1 E 2", 100},
    {"5-3", 5},               // a sign after the digits ends the number
    {"12E", 12},
    {".5", 0.5},
    {"1234567890123456789", 1234567890123456780.0},  // the 19th digit is ignored but scales
    {"0.00000000000000000000012345", 1.2345e-22},   // leading zeros are not significant
    {"1E-400", 0},
    {"", 0},
};

TEST(NumberValue, ReadsBasedAndDecimalForms) {
  for (const ValueCase& row : kValueCases) {
    std::optional<double> value = read_number(row.text);
    ASSERT_TRUE(value) << row.text;
    EXPECT_DOUBLE_EQ(*value, row.expected) << "text '" << row.text << "'";
  }
}

TEST(NumberValue, OnlyTheFirst255CharactersAreLookedAt) {
  std::string text(254, ' ');
  text += "12";
  EXPECT_EQ(*read_number(text), 1);
}

TEST(NumberValue, BeyondTheDoubleRangeIsOverflow) {
  EXPECT_FALSE(read_number("1E400"));
  EXPECT_FALSE(read_number("-1E400"));
  EXPECT_FALSE(read_number("1E99999999999999"));
}

TEST(RoundToInt16, HalfToEvenWithinTheRange) {
  const std::pair<double, int> cases[] = {{0.5, 0},       {1.5, 2},         {2.5, 2},        {-1.5, -2},
                                          {-0.5, 0},      {32767.4, 32767}, {-32768.5, -32768}};
  for (auto [value, expected] : cases) EXPECT_EQ(*round_half_even_int16(value), expected) << value;
  for (double value : {32767.5, 32768.0, -32768.6, 1e5, -1e9}) EXPECT_FALSE(round_half_even_int16(value)) << value;
}

TEST(CommandText, FollowsTheCommandTailRules) {
  EXPECT_EQ(command_text({}), "");
  EXPECT_EQ(command_text({"   "}), "");
  EXPECT_EQ(command_text({"  1e0", "x "}), "1E0 X ");         // joined by one blank, trailing blanks kept
  EXPECT_EQ(command_text({"\t1"}), "\t1");                    // tabs are not skipped
  EXPECT_EQ(command_text({"1\r2"}), "1");                     // ended by CR
  EXPECT_EQ(command_text({std::string("1\0" "2", 3)}), "1");  // ended by NUL
  EXPECT_EQ(command_text({"\xe9" "a"}), "\xe9" "A");          // only a-z change
  EXPECT_EQ(command_text({std::string(200, '1')}).size(), 126u);
}

}  // namespace
}  // namespace bbs
