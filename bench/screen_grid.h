// What a terminal shows, as a cell grid in the programs' own terms: a CP437
// byte and a PC attribute per cell. Read back from the end-to-end harness or
// from a libvterm screen fed with any program's bytes, and compared by look.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "terminal/frame.h"
#include "tests/support/terminal_harness.h"

namespace bench {

// The grid the harness's terminal shows now, cursor included.
terminal::Frame grid_of(const e2e::TerminalHarness& terminal);

// A bare terminal of 80 x 25 to replay bytes on: UTF-8, or with `cp437` a
// BBS client's (bytes from 128 up are CP437 glyphs, bold is bright).
class ReplayScreen {
 public:
  explicit ReplayScreen(bool cp437 = false);
  ~ReplayScreen();
  ReplayScreen(const ReplayScreen&) = delete;
  ReplayScreen& operator=(const ReplayScreen&) = delete;

  void feed(std::string_view bytes);
  terminal::Frame grid() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The cells where `shown` does not look like `wanted` (a blank only by its
// background), "" when none does; the cursor when it is visible in either.
std::string grid_differences(const terminal::Frame& shown, const terminal::Frame& wanted);

}  // namespace bench
