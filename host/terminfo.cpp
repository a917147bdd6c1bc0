// Reading an entry with setupterm and the tiget* calls, then dropping it
// again: nothing of ncurses stays set up after the profile is made.
#include "host/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <string_view>

namespace host {

namespace {

// tigetstr gives null for an absent capability and -1 for a name that is no string.
const char* string_capability(const char* name) {
  char* value = tigetstr(name);
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// The capability expanded with the parameters, delays ($<n>) left out.
std::string expanded(const char* capability, long p1 = 0, long p2 = 0) {
  const char* text = tiparm(capability, p1, p2);
  std::string out;
  for (std::string_view rest = text != nullptr ? text : ""; !rest.empty();) {
    if (rest.starts_with("$<")) {
      std::size_t end = rest.find('>');
      if (end != std::string_view::npos) {
        rest.remove_prefix(end + 1);
        continue;
      }
    }
    out += rest.front();
    rest.remove_prefix(1);
  }
  return out;
}

bool passes(const terminal::TerminfoProbe& probe) {
  if (probe.kind == terminal::TerminfoProbe::Kind::Flag) return tigetflag(probe.name) > 0;
  const char* capability = string_capability(probe.name);
  if (capability == nullptr) return false;
  std::string wanted = probe.sequence(probe.p1, probe.p2);
  if (probe.kind == terminal::TerminfoProbe::Kind::Holds) return std::string_view(capability).find(wanted) != std::string_view::npos;
  return expanded(capability, probe.p1, probe.p2) == wanted;
}

bool has(const terminal::CapabilityRow& row) {
  for (const terminal::TerminfoProbe& probe : row.probes) {
    if (probe.name != nullptr && !passes(probe)) return false;
  }
  return true;
}

int number(const char* name) {
  int value = tigetnum(name);
  return value > 0 ? value : 0;
}

terminal::TerminfoFacts facts_of_current_entry(const std::vector<std::string_view>& string_names) {
  terminal::TerminfoFacts facts;
  for (const terminal::CapabilityRow& row : terminal::capability_table()) facts.capabilities.set(row.capability, has(row));
  facts.wraps_at_margin = tigetflag("am") > 0;
  facts.delays_wrap = tigetflag("xenl") > 0;
  facts.colours = number("colors");
  facts.height = number("lines");
  facts.width = number("cols");
  for (std::string_view name : string_names) {
    std::string capability(name);
    if (const char* value = string_capability(capability.c_str()); value != nullptr) {
      facts.strings.emplace_back(std::move(capability), value);
    }
  }
  return facts;
}

// What `read` gives of `term`'s entry, set up for it alone; none when
// terminfo has no entry.
template <typename Read>
auto with_entry(const std::string& term, Read read) -> std::optional<decltype(read())> {
  if (term.empty()) return std::nullopt;
  TERMINAL* before = cur_term;
  int status = 0;
  if (setupterm(term.c_str(), STDOUT_FILENO, &status) != OK) {
    set_curterm(before);
    return std::nullopt;
  }
  auto result = read();
  TERMINAL* entry = cur_term;
  set_curterm(before);
  del_curterm(entry);
  return result;
}

}  // namespace

std::optional<terminal::TerminfoFacts> read_terminfo(const std::string& term, const std::vector<std::string_view>& string_names) {
  return with_entry(term, [&] { return facts_of_current_entry(string_names); });
}

terminal::TerminalProfile detect_terminal_profile(std::string_view codeset, std::string_view term, std::string_view extras) {
  std::optional<terminal::TerminfoFacts> facts;
  if (!terminal::names_ansi_bbs_client(term)) facts = read_terminfo(std::string(term));
  return terminal::choose_terminal_profile(codeset, term, extras, facts);
}

}  // namespace host
