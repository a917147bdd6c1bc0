// Building SGR sequences: only the parameters that differ, or a reset with
// the needed ones when that is shorter or the only way.
#include "terminal/render_pen.h"

#include "terminal/pc_colours.h"

namespace terminal {

namespace {

// The separator goes in only after something is already there, so 1 then 34 on an empty string
// gives "1;34", with no leading ';' for a terminal to read as an extra 0.
void add_parameter(std::string& sequence, int value) {
  if (!sequence.empty()) sequence += ';';
  sequence += std::to_string(value);
}

// A negative `wanted` differs from nothing, which is how a need's -1 fields drop out of every
// comparison.
bool differs(int wanted, int current) { return wanted >= 0 && wanted != current; }
bool differs(int wanted, bool current) { return wanted >= 0 && (wanted == 1) != current; }

// The parameters that change only what differs; none when that cannot be
// done without a reset (a terminal of 8 colours may know no 22 or 25).
std::optional<std::string> incremental(const Pen& pen, const PenNeed& need, ColourStyle style) {
  // With the pen unknown, no parameter can be left out as already set, so change_pen() must fall
  // back on the reset.
  if (!pen.known) return std::nullopt;
  std::string parameters;
  if (differs(need.bold, pen.bold)) {
    if (need.bold == 1) {
      add_parameter(parameters, kSgrBold);
    } else if (style == ColourStyle::Sixteen) {
      add_parameter(parameters, kSgrBoldOff);
    } else {
      return std::nullopt;
    }
  }
  if (differs(need.blink, pen.blink)) {
    if (need.blink == 1) {
      add_parameter(parameters, kSgrBlink);
    } else if (style == ColourStyle::Sixteen) {
      add_parameter(parameters, kSgrBlinkOff);
    } else {
      return std::nullopt;
    }
  }
  if (differs(need.foreground, pen.foreground)) add_parameter(parameters, sgr_foreground(need.foreground));
  if (differs(need.background, pen.background)) add_parameter(parameters, sgr_background(need.background));
  return parameters;
}

// A reset, then everything the need names that a reset does not give.
std::string after_reset(const PenNeed& need) {
  // Bold 0, blink 0 and colours of -1 add nothing here, because the leading 0 has already switched
  // them off or to the default.
  std::string parameters = "0";
  if (need.bold == 1) add_parameter(parameters, kSgrBold);
  if (need.blink == 1) add_parameter(parameters, kSgrBlink);
  if (need.foreground >= 0) add_parameter(parameters, sgr_foreground(need.foreground));
  if (need.background >= 0) add_parameter(parameters, sgr_background(need.background));
  return parameters;
}

template <typename T>
void take(T& field, int wanted) {
  if (wanted >= 0) field = static_cast<T>(wanted);
}

}  // namespace

PenNeed pen_need(std::uint8_t attribute, bool blank, ColourStyle style) {
  PenNeed need;
  need.background = ansi_from_pc(attribute_background(attribute));
  // Foreground, bold and blink stay -1, so a blank can share the pen of its neighbours whenever
  // the background agrees.
  if (blank) return need;
  int foreground = ansi_from_pc(attribute_foreground(attribute));
  if (style == ColourStyle::Sixteen) {
    need.foreground = foreground;
    // Brightness is in the colour number here, so bold must be off: ANSI 11 stays 11 with bold 0,
    // while the other style makes it 3 with bold 1.
    need.bold = 0;
  } else {
    need.foreground = foreground & 7;
    need.bold = is_bright(foreground) ? 1 : 0;
  }
  need.blink = attribute_blinks(attribute) ? 1 : 0;
  return need;
}

bool satisfies(const Pen& pen, const PenNeed& need) {
  if (!pen.known) return false;
  return !differs(need.foreground, pen.foreground) && !differs(need.background, pen.background) &&
         !differs(need.bold, pen.bold) && !differs(need.blink, pen.blink);
}

// A field that only one side names takes that side's value: foreground 7 on background 1 joined
// with a blank on 1 keeps 7 on 1. Backgrounds 1 and 4 have no common pen.
std::optional<PenNeed> combine(const PenNeed& a, const PenNeed& b) {
  PenNeed both;
  auto field = [](int x, int y, int& out) {
    if (x >= 0 && y >= 0 && x != y) return false;
    out = x >= 0 ? x : y;
    return true;
  };
  if (!field(a.foreground, b.foreground, both.foreground) || !field(a.background, b.background, both.background) ||
      !field(a.bold, b.bold, both.bold) || !field(a.blink, b.blink, both.blink)) {
    return std::nullopt;
  }
  return both;
}

void change_pen(Pen& pen, const PenNeed& need, ColourStyle style, std::string& out) {
  if (satisfies(pen, need)) return;
  std::optional<std::string> changes = incremental(pen, need, style);
  std::string reset = after_reset(need);
  // `changes` is never empty here: satisfies() has just failed on the same comparisons. That
  // matters, as "\x1b[m" would be a reset. Dropping bold and blink and going to background 0 takes
  // "22;25;40", so with foreground 7 the reset "0;37;40" wins by one character; a tie keeps the
  // incremental form.
  if (changes && changes->size() <= reset.size()) {
    out += "\x1b[" + *changes + "m";
  } else {
    out += "\x1b[" + reset + "m";
    // The reset also clears what the need left at -1, so the pen returns to the defaults before
    // the named fields are taken over.
    pen = Pen{true, -1, -1, false, false};
  }
  take(pen.foreground, need.foreground);
  take(pen.background, need.background);
  take(pen.bold, need.bold);
  take(pen.blink, need.blink);
}

}  // namespace terminal
