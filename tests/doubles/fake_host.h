// An in-memory host for tests: scripted input on a manual clock, output kept
// for inspection. A whole program flow runs on it in-process.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/host_file.h"

namespace host {

class FakeHost : public Host {
 public:
  FakeHost(bool input_is_terminal = true, bool output_is_terminal = true)
      : input_terminal_(input_is_terminal), output_terminal_(output_is_terminal) {}

  // Scripting: input events arrive at `now()` + delay.
  void type_key(terminal::KeyEvent key, terminal::Clock::duration delay = {});
  void type_text(std::string_view characters, terminal::Clock::duration delay = {});  // each byte a character key
  void send_break(terminal::Clock::duration delay = {});
  void send_signal(int signal_number, terminal::Clock::duration delay = {});
  void end_input(terminal::Clock::duration delay = {});  // input exhausted from then on

  bool input_is_terminal() const override { return input_terminal_; }
  bool output_is_terminal() const override { return output_terminal_; }
  bool text_only() const override { return text_only_terminal; }
  void keep_to_text() override { text_only_terminal = true; }
  void draw(const terminal::Frame& frame) override;
  void write_plain(std::string_view bytes) override { plain_output += bytes; }
  void beep() override { ++beeps; }
  void flush() override { ++flushes; }
  InputEvent wait_input(std::optional<terminal::TimePoint> deadline) override;
  void discard_typeahead() override;
  terminal::TimePoint now() const override { return now_; }
  // This machine's files, unless a test puts a file system of its own in
  // front (it must outlive the runs that use it).
  FileSystem& files() override { return chosen_files_ != nullptr ? *chosen_files_ : posix_files_; }
  void use_files(FileSystem& files) { chosen_files_ = &files; }
  void finish() override { ++finishes; }
  int termination_signal() const override { return noted_termination_signal; }

  // A terminating signal the real host would have noted while a file
  // operation waited.
  int noted_termination_signal = 0;

  // A terminal that cannot address the cursor; set before the console is made.
  bool text_only_terminal = false;

  // What the program produced. Text-only output (write_glyphs) goes to
  // plain_output too, as the cell bytes it was given.
  terminal::Frame frame;                // the last frame drawn
  int frames_drawn = 0;
  std::string plain_output;
  int beeps = 0;
  int flushes = 0;
  int finishes = 0;
  std::vector<std::chrono::nanoseconds> waits;  // how long each wait_input lasted

  // Row text of the last frame (80 bytes, trailing blanks kept).
  std::string row_text(int row) const;

 private:
  struct Scripted {
    terminal::TimePoint at;
    InputEvent event;
  };
  void schedule(InputEvent event, terminal::Clock::duration delay);

  bool input_terminal_;
  bool output_terminal_;
  terminal::TimePoint now_{};
  std::deque<Scripted> script_;
  std::optional<terminal::TimePoint> exhausted_at_;
  PosixFileSystem posix_files_;
  // A test's own, or none for posix_files_ (a pointer to that member would
  // not follow the host when it is moved).
  FileSystem* chosen_files_ = nullptr;
};

}  // namespace host
