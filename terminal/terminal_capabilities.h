// What a terminal may or may not understand, one row per capability: how
// terminfo names it and what its entry must say for it to count, whether
// every ANSI-BBS client keeps it, and the VOR_TERM_EXTRAS word that grants
// it to a BBS caller's client. The renderer sends a capability only in the
// form its row is probed with (terminal/terminal_sequences.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace terminal {

enum class Capability : std::uint8_t {
  CursorAddressing,   // CUP
  BackgroundErase,    // erases (ED, EL, ECH, IL) fill with the current background
  EraseCharacters,    // ECH
  Repeat,             // REP
  InsertDeleteLines,  // IL, DL
  ScrollRegion,       // DECSTBM
  AutowrapSwitch,     // DECAWM (CSI ? 7 l / h)
  CursorHiding,       // DECTCEM (CSI ? 25 l / h)
  CursorShapes,       // DECSCUSR (CSI n SP q)
};
inline constexpr std::size_t kCapabilityCount = 9;

// A set of capabilities.
class Capabilities {
 public:
  constexpr Capabilities() = default;
  static constexpr Capabilities all() { return Capabilities((1u << kCapabilityCount) - 1); }

  constexpr bool has(Capability c) const { return (bits_ & bit(c)) != 0; }
  constexpr Capabilities with(Capability c) const { return Capabilities(bits_ | bit(c)); }
  constexpr Capabilities without(Capability c) const { return Capabilities(bits_ & ~bit(c)); }
  constexpr void set(Capability c, bool on) { *this = on ? with(c) : without(c); }

  constexpr bool operator==(const Capabilities&) const = default;

 private:
  constexpr explicit Capabilities(unsigned bits) : bits_(bits) {}
  static constexpr unsigned bit(Capability c) { return 1u << static_cast<unsigned>(c); }
  unsigned bits_ = 0;
};

// One check of a terminfo entry.
struct TerminfoProbe {
  enum class Kind {
    Flag,     // the boolean capability is set
    Expands,  // the string, expanded with p1 and p2 (delays left out), is exactly `sequence`
    Holds,    // the string contains `sequence` (it may do more)
  };
  const char* name = nullptr;  // terminfo's name; null: no further probe
  Kind kind = Kind::Flag;
  long p1 = 0;
  long p2 = 0;
  // The bytes the renderer would send, for terminfo's parameters p1 and p2.
  std::string (*sequence)(long p1, long p2) = nullptr;
};

struct CapabilityRow {
  Capability capability;
  // Every probe must pass for an entry to have the capability.
  std::array<TerminfoProbe, 2> probes;
  bool ansi_bbs;                 // every ANSI-BBS client understands it
  std::string_view extras_word;  // the VOR_TERM_EXTRAS word granting it; empty: none
};

const std::array<CapabilityRow, kCapabilityCount>& capability_table();

// What every ANSI-BBS client and every ANSI terminal keeps.
Capabilities ansi_bbs_capabilities();

}  // namespace terminal
