/*
 * Ties each capability to the terminfo probes that prove it, the exact bytes those probes compare
 * against, and the two ways a BBS client can be granted it. The small functions adapt the sequence
 * builders to the one signature a probe's `sequence` pointer has, so some ignore a parameter.
 * Profile building reads the table through the two functions at the end.
 */
#include "terminal/terminal_capabilities.h"

#include "terminal/print_window.h"
#include "terminal/terminal_sequences.h"

namespace terminal {

namespace {

using Kind = TerminfoProbe::Kind;

// terminfo counts rows and columns from 0.
std::string cup(long row, long column) { return cursor_position(static_cast<int>(row) + 1, static_cast<int>(column) + 1); }
std::string ech(long count, long) { return erase_characters(static_cast<int>(count)); }
// rep writes the character itself and then repeats it count - 1 times.
std::string rep(long character, long count) {
  // The probe's 'x' and 7 give one x followed by a repeat of 6.
  return std::string(1, static_cast<char>(character)) + repeat_previous(static_cast<int>(count) - 1);
}
std::string il(long count, long) { return insert_lines(static_cast<int>(count)); }
std::string dl(long count, long) { return delete_lines(static_cast<int>(count)); }
std::string csr(long top, long bottom) { return scroll_region(static_cast<int>(top) + 1, static_cast<int>(bottom) + 1); }
std::string rmam(long, long) { return autowrap(false); }
std::string smam(long, long) { return autowrap(true); }
std::string civis(long, long) { return cursor_visibility(false); }
std::string cnorm(long, long) { return cursor_visibility(true); }
std::string ss(long style, long) { return cursor_style(static_cast<int>(style)); }

// A row with one probe leaves the second's name null, which ends its checks. The cup probe's 4 and
// 11 differ, so an entry that swaps row and column cannot match.
constexpr std::array<CapabilityRow, kCapabilityCount> kTable = {{
    {Capability::CursorAddressing, {{{"cup", Kind::Expands, 4, 11, cup}}}, true, ""},
    {Capability::BackgroundErase, {{{"bce", Kind::Flag}}}, true, ""},
    {Capability::EraseCharacters, {{{"ech", Kind::Expands, 7, 0, ech}}}, false, "ech"},
    {Capability::Repeat, {{{"rep", Kind::Expands, 'x', 7, rep}}}, false, "rep"},
    // CSI M is music to some BBS clients: never granted to them.
    {Capability::InsertDeleteLines, {{{"il", Kind::Expands, 3, 0, il}, {"dl", Kind::Expands, 3, 0, dl}}}, false, ""},
    {Capability::ScrollRegion, {{{"csr", Kind::Expands, 0, kPrintWindowRows - 1, csr}}}, false, "csr"},
    {Capability::AutowrapSwitch, {{{"rmam", Kind::Expands, 0, 0, rmam}, {"smam", Kind::Expands, 0, 0, smam}}}, true, ""},
    {Capability::CursorHiding, {{{"civis", Kind::Holds, 0, 0, civis}, {"cnorm", Kind::Holds, 0, 0, cnorm}}}, true, ""},
    {Capability::CursorShapes, {{{"Ss", Kind::Expands, 4, 0, ss}}}, false, ""},
}};

// A row left out fails too: the last element is then zero-initialized, and its capability 0 is not
// index 8.
constexpr bool in_enum_order() {
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    if (static_cast<std::size_t>(kTable[i].capability) != i) return false;
  }
  return true;
}
static_assert(in_enum_order(), "one row per capability, in the enum's order");

}  // namespace

const std::array<CapabilityRow, kCapabilityCount>& capability_table() { return kTable; }

Capabilities ansi_bbs_capabilities() {
  Capabilities set;
  // Leaves bits 0, 1, 6 and 7 set.
  for (const CapabilityRow& row : kTable) set.set(row.capability, row.ansi_bbs);
  return set;
}

}  // namespace terminal
