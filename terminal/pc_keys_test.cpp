/*
 * Holds the scan code constants, the digit row helper and the function key formula against one
 * table of literal numbers. A single loop walks the table, so a new key needs only a new row
 * there.
 */
#include "terminal/pc_keys.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

using namespace scan;

// The codes a PC program reads. Every other test names the keys, so this is
// where a wrong number shows.
TEST(PcKeys, NamesStandForThePcCodes) {
  struct Code {
    const char* key;
    // An int, so that a failure prints a number: std::uint8_t is a character type in practice and
    // would be shown as a character.
    int named;
    // Written out as a literal, so a wrong base or formula in the header can't agree with itself.
    int pc;
  };
  // Computed codes are taken at the ends of their ranges. Alt+0: '0' is tenth in a row starting at
  // 2, so 11 - 2 + 120 = 129. Alt+F10: 104 + 10 - 1 = 113. Shift+F12: 133 + 2 * 1 + 1 = 136.
  const Code codes[] = {
      {"Home", kHome, 71},
      {"Up", kUp, 72},
      {"PgUp", kPageUp, 73},
      {"Left", kLeft, 75},
      {"Right", kRight, 77},
      {"End", kEnd, 79},
      {"Down", kDown, 80},
      {"PgDn", kPageDown, 81},
      {"Ins", kInsert, 82},
      {"Del", kDelete, 83},
      {"Ctrl+PrtSc", kCtrlPrintScreen, 114},
      {"Ctrl+Left", kCtrlLeft, 115},
      {"Ctrl+Right", kCtrlRight, 116},
      {"Ctrl+End", kCtrlEnd, 117},
      {"Ctrl+PgDn", kCtrlPageDown, 118},
      {"Ctrl+Home", kCtrlHome, 119},
      {"Ctrl+PgUp", kCtrlPageUp, 132},
      {"Ctrl+Up", kCtrlUp, 141},
      {"Ctrl+Down", kCtrlDown, 145},
      {"Ctrl+Ins", kCtrlInsert, 146},
      {"Ctrl+Del", kCtrlDelete, 147},
      {"Ctrl+Tab", kCtrlTab, 148},
      {"Alt+Home", kAltHome, 151},
      {"Alt+Up", kAltUp, 152},
      {"Alt+PgUp", kAltPageUp, 153},
      {"Alt+Left", kAltLeft, 155},
      {"Alt+Right", kAltRight, 157},
      {"Alt+End", kAltEnd, 159},
      {"Alt+Down", kAltDown, 160},
      {"Alt+PgDn", kAltPageDown, 161},
      {"Alt+Ins", kAltInsert, 162},
      {"Alt+Del", kAltDelete, 163},
      {"Alt+Tab", kAltTab, 165},
      {"Shift+Tab", kShiftTab, 15},
      {"Ctrl+2", kCtrl2, 3},
      {"Alt+1", kAlt1, 120},
      {"Alt+0", alt_of_digit_row(of_character('0')), 129},
      {"Alt+=", kAltEquals, 131},
      {"F1", function_key(1), 59},
      {"F10", function_key(10), 68},
      {"F11", function_key(11), 133},
      {"F12", function_key(12), 134},
      {"Shift+F1", function_key(1, With::Shift), 84},
      {"Shift+F10", function_key(10, With::Shift), 93},
      {"Ctrl+F1", function_key(1, With::Ctrl), 94},
      {"Ctrl+F10", function_key(10, With::Ctrl), 103},
      {"Alt+F1", function_key(1, With::Alt), 104},
      {"Alt+F10", function_key(10, With::Alt), 113},
      {"Shift+F11", function_key(11, With::Shift), 135},
      {"Shift+F12", function_key(12, With::Shift), 136},
      {"Ctrl+F11", function_key(11, With::Ctrl), 137},
      {"Ctrl+F12", function_key(12, With::Ctrl), 138},
      {"Alt+F11", function_key(11, With::Alt), 139},
      {"Alt+F12", function_key(12, With::Alt), 140},
  };
  // EXPECT_EQ goes on after a mismatch, so one run reports every wrong code, each with its key.
  for (const Code& code : codes) EXPECT_EQ(code.named, code.pc) << code.key;
}

}  // namespace
}  // namespace terminal
