// The end of the art in an ANSI art file: the end-of-file mark Ctrl-Z, and
// the SAUCE record (with its comment block) that art editors append.
#pragma once

#include <optional>
#include <string_view>

namespace vorscreen {

struct SauceRecord {
  // The art asks for bright backgrounds instead of blinking (iCE colours).
  bool ice_colours = false;
};

// The bytes of `file` that are art: up to the first Ctrl-Z, or up to the
// SAUCE record and its comments when there is no Ctrl-Z before them.
std::string_view art_bytes(std::string_view file);

// The SAUCE record at the end of `file`, when there is one.
std::optional<SauceRecord> find_sauce(std::string_view file);

}  // namespace vorscreen
