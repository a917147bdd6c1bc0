// The real host: the caller's stream on standard input and output of a
// Linux process (a terminal in raw mode, a socket, pipes from a BBS) or
// redirected data.
#pragma once

#include <optional>
#include <string>

#include "host/connection.h"
#include "host/host.h"
#include "host/host_file.h"
#include "host/host_settings.h"
#include "terminal/key_decoder.h"
#include "terminal/render_glyphs.h"
#include "terminal/renderer.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminal_size.h"
#include "host/window_size.h"
#include "host/terminfo.h"

namespace host {

class LinuxHost : public Host {
 public:
  explicit LinuxHost(const HostSettings& settings = {});
  ~LinuxHost() override;
  LinuxHost(const LinuxHost&) = delete;
  LinuxHost& operator=(const LinuxHost&) = delete;

  bool input_is_terminal() const override { return connection_.setup().input_terminal; }
  bool output_is_terminal() const override { return connection_.setup().output_terminal; }
  bool text_only() const override { return text_only_; }
  void keep_to_text() override;
  void draw(const terminal::Frame& frame) override;
  void write_plain(std::string_view bytes) override;
  void write_glyphs(std::string_view cell_bytes) override;
  void beep() override;
  void flush() override;
  InputEvent wait_input(std::optional<terminal::TimePoint> deadline) override;
  void discard_typeahead() override;
  terminal::TimePoint now() const override { return terminal::Clock::now(); }
  FileSystem& files() override { return files_; }
  int termination_signal() const override;
  void finish() override;

  // The terminal now has `size`: the screen is drawn again in full for it
  // (collected). SIGWINCH comes here with the size the terminal device
  // reports; a connection that learns the size otherwise (a telnet client's
  // NAWS) calls it with that size.
  void terminal_resized(terminal::TerminalSize size);

 private:
  // Takes over the terminal before the first frame.
  void start_drawing();
  // Reads what the input has now into the decoder; false at its end.
  bool read_input();
  std::optional<terminal::KeyEvent> take_decoded();

  Connection connection_;
  // Read once, after the connection (it decides whether terminfo is read):
  // the profile and the key decoder both come from it.
  std::optional<terminal::TerminfoFacts> terminfo_;
  terminal::TerminalProfile profile_;
  bool text_only_;
  terminal::GlyphTable glyphs_;  // for text-only output
  terminal::Renderer renderer_;
  bool drawing_started_ = false;
  terminal::KeyDecoder decoder_;
  PosixFileSystem files_;
  std::string out_;           // collected output
  std::string reset_bytes_;   // what the fatal-signal handler writes
  std::optional<terminal::TerminalSize> told_size_;  // the last window size the connection told
  bool input_ended_ = false;
  bool finished_ = false;
};

}  // namespace host
