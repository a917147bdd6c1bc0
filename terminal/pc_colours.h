// The PC's attribute byte and its 16 colours, and how ANSI terminals number
// the same colours in SGR. Plain arithmetic, no system header.
#pragma once

#include <cstdint>

namespace terminal {

// An attribute byte: bits 0..3 the foreground (8..15 its bright half),
// bits 4..6 the background, bit 7 blink.
constexpr int kBrightColours = 8;
constexpr std::uint8_t kBackgroundBits = 0x70;
constexpr std::uint8_t kBlinkBit = 0x80;

constexpr int attribute_foreground(std::uint8_t attribute) { return attribute & 15; }
constexpr int attribute_background(std::uint8_t attribute) { return (attribute & kBackgroundBits) >> 4; }
constexpr bool attribute_blinks(std::uint8_t attribute) { return (attribute & kBlinkBit) != 0; }
constexpr bool is_bright(int colour) { return (colour & kBrightColours) != 0; }

constexpr std::uint8_t make_attribute(int foreground, int background, bool blink) {
  return static_cast<std::uint8_t>((blink ? kBlinkBit : 0) | (background & 7) << 4 | (foreground & 15));
}

// PC palette index (0..15) to ANSI colour number (0..15): blue (PC 1) and
// red (PC 4) swap places, and so do cyan (3) and brown (6); the bright half
// keeps bit 3. The swap is its own inverse, so it maps back as well.
constexpr int ansi_from_pc(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & kBrightColours); }
constexpr int pc_from_ansi(int ansi) { return ansi_from_pc(ansi); }

// SGR parameters: the eight colours start at these numbers; 90..97 and
// 100..107 are the bright halves (aixterm), which not every terminal knows.
constexpr int kSgrForeground = 30;
constexpr int kSgrBackground = 40;
constexpr int kSgrBrightForeground = 90;
constexpr int kSgrBrightBackground = 100;
constexpr int kSgrBold = 1;
constexpr int kSgrBlink = 5;
constexpr int kSgrBoldOff = 22;
constexpr int kSgrBlinkOff = 25;

// The SGR parameter for ANSI foreground 0..15 (bright as 90..97) and for
// ANSI background 0..7.
constexpr int sgr_foreground(int ansi) {
  return is_bright(ansi) ? kSgrBrightForeground + (ansi & 7) : kSgrForeground + (ansi & 7);
}
constexpr int sgr_background(int ansi) { return kSgrBackground + (ansi & 7); }

}  // namespace terminal
