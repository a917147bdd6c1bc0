// A BBS home for a run of the programs, for the end-to-end tests, the unit
// tests that read real files and the benchmarks: a fresh temporary directory
// (removed with everything in it at the end) with a "GaLmOr.cfg" that names
// its "screens" directory. The screen images and the request file are what
// a test puts there; each suite draws its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/doubles/test_directory.h"
#include "tests/support/child_process.h"

namespace e2e {

class BbsHome {
 public:
  BbsHome();

  // The host path of the home, as RA names it.
  const std::string& path() const { return directory_.path(); }
  // The host path of `name` inside the home.
  std::string operator/(const std::string& name) const { return directory_ / name; }
  std::string screen_directory() const { return directory_ / "screens"; }
  // Writes the file `name` (an image, say) into the screen directory.
  void write_screen(const std::string& name, const std::string& bytes) const;

  void write_configuration(const std::string& bytes) const;
  void remove_configuration() const;

  // The request file as the entry program names it, "FILEREQ.BBS".
  std::string request_file() const { return *this / "FILEREQ.BBS"; }
  // Its bytes, found ignoring case as the programs find it; none when absent.
  std::optional<std::string> request_bytes() const;
  void write_request_bytes(const std::string& bytes) const;
  void write_requests(const std::vector<std::string>& lines) const;  // each line given CR LF

  // What a program run here is given: a UTF-8 xterm and RA naming the home.
  std::vector<std::string> environment() const;
  // `program` run here with `arguments` as its command line.
  ProgramRun run(const char* program, std::vector<std::string> arguments = {"2"}) const;

 private:
  host::testing::TestDirectory directory_;
};

// The n-th line of a made-up request file (n from 1), without its line end:
// about 50 characters, as a caller's request runs.
std::string request_text(std::int64_t n);

// ";VORLINDE" and the screen directory on the line after it, CR LF ends.
std::string vorlinde_configuration(std::string_view screen_directory);

// Our own DOOR32.SYS of a telnet caller (comm type 2) with the socket handle
// `handle` (as the BBS writes it: "5", "-1"), ANSI, and these names (either
// may be blank).
std::string door32_sys(std::string_view handle, std::string_view real_name, std::string_view alias);

}  // namespace e2e
