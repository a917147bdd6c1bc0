// The real host over the process's standard input and output.
#include "host/linux_host.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/signals.h"

namespace host {

namespace {

// What terminfo says of TERM, keys included, read once; nothing without a
// terminal on either side (plain mode: nothing is drawn and every byte
// typed is a character code) or for an ANSI-BBS name, whose clients' keys
// the key table has.
std::optional<terminal::TerminfoFacts> terminfo_of(const HostSettings& settings, bool terminal) {
  if (!terminal || terminal::names_ansi_bbs_client(settings.term)) return std::nullopt;
  return read_terminfo(settings.term, terminal::key_capability_names());
}

terminal::TerminalProfile profile_from_environment(const HostSettings& settings, const std::optional<terminal::TerminfoFacts>& terminfo) {
  terminal::TerminalProfile profile = terminal::choose_terminal_profile(settings.codeset, settings.term, settings.term_extras, terminfo);
  if (settings.charset) profile.encoding = *settings.charset;
  return profile;
}

// The key sequences of the terminal's terminfo entry; none for a TERM
// terminfo does not know.
std::vector<terminal::KeySequence> terminfo_keys(const terminal::TerminalProfile& profile, const std::optional<terminal::TerminfoFacts>& terminfo) {
  if (profile.source != terminal::ProfileSource::Terminfo || !terminfo) return {};
  return terminal::capability_key_sequences(terminfo->strings);
}

terminal::DecoderOptions decoder_options(const terminal::TerminalProfile& profile, const HostSettings& settings,
                               const std::optional<terminal::TerminfoFacts>& terminfo) {
  bool delete_127 = settings.key127 ? *settings.key127 == Key127::Delete : profile.ansi_bbs;
  return terminal::DecoderOptions{delete_127, terminfo_keys(profile, terminfo)};
}

}  // namespace

LinuxHost::LinuxHost(const HostSettings& settings)
    : connection_(plan_caller_connection(settings)),
      terminfo_(terminfo_of(settings, input_is_terminal() || output_is_terminal())),
      profile_(profile_from_environment(settings, terminfo_)),
      text_only_(output_is_terminal() && !profile_.has(terminal::Capability::CursorAddressing)),
      glyphs_(profile_.encoding),
      renderer_(profile_),
      decoder_(decoder_options(profile_, settings, terminfo_)) {
  // A terminal that reports no size (a socket, pipes) is taken to be the
  // PC's 80 x 25 until the connection tells another.
  if (output_is_terminal()) {
    std::string nothing_drawn_yet;
    renderer_.resize(window_size(connection_.setup().output_fd).value_or(terminal::TerminalSize{}), nothing_drawn_yet);
  }
  if (output_is_terminal() && !text_only_) {
    // What a crash leaves behind must still be a usable terminal.
    reset_bytes_ = renderer_.reset() + "\r\n";
  }
  install_signal_handlers(&connection_.mode(), reset_bytes_.empty() ? nullptr : reset_bytes_.c_str(),
                          static_cast<int>(reset_bytes_.size()));
}

void LinuxHost::keep_to_text() {
  if (!output_is_terminal() || text_only_) return;
  text_only_ = true;
  reset_bytes_.clear();
  install_signal_handlers(&connection_.mode(), nullptr, 0);
}

void LinuxHost::start_drawing() {
  drawing_started_ = true;
  out_ += renderer_.start();
}

void LinuxHost::terminal_resized(terminal::TerminalSize size) {
  if (!output_is_terminal() || text_only_) return;
  renderer_.resize(size, out_);
}

LinuxHost::~LinuxHost() { finish(); }

void LinuxHost::draw(const terminal::Frame& frame) {
  if (!output_is_terminal() || text_only_) return;
  if (!drawing_started_) start_drawing();
  renderer_.render(frame, out_);
}

void LinuxHost::write_plain(std::string_view bytes) { out_ += bytes; }

void LinuxHost::write_glyphs(std::string_view cell_bytes) {
  for (char byte : cell_bytes) out_ += glyphs_.bytes(glyphs_.look(static_cast<std::uint8_t>(byte)));
}

void LinuxHost::beep() { out_ += '\a'; }

void LinuxHost::flush() {
  connection_.write(out_);
  out_.clear();
  // A caller who stopped taking output has hung up as far as the run goes.
  if (connection_.caller_gone()) input_ended_ = true;
}

bool LinuxHost::read_input() {
  std::string typed;
  if (!connection_.read_available(typed)) {
    decoder_.end_of_input();
    return false;
  }
  if (input_is_terminal()) {
    decoder_.feed(typed, terminal::Clock::now());
  } else {
    // Redirected input: every byte is a character code.
    decoder_.feed_characters(typed);
  }
  return true;
}

std::optional<terminal::KeyEvent> LinuxHost::take_decoded() { return decoder_.next(terminal::Clock::now()); }

InputEvent LinuxHost::wait_input(std::optional<terminal::TimePoint> deadline) {
  connection_.before_wait();
  flush();
  for (;;) {
    if (int signal_number = pending_termination_signal(); signal_number != 0) {
      return InputEvent{InputKind::Signal, {}, signal_number};
    }
    if (take_break_signal()) return InputEvent{InputKind::Break, {}, 0};
    if (take_resize_signal()) {
      if (auto size = window_size(connection_.setup().output_fd)) terminal_resized(*size);
      flush();
    }
    // A telnet client that reports its window size (again).
    if (auto size = connection_.window_size(); size && size != told_size_) {
      told_size_ = size;
      terminal_resized(*size);
      flush();
    }
    if (auto key = take_decoded()) return InputEvent{InputKind::Key, *key, 0};
    if (input_ended_) return InputEvent{InputKind::Exhausted, {}, 0};

    // Sleep in poll() until input, a signal, the deadline or the end of the
    // escape wait, whichever comes first.
    std::optional<terminal::TimePoint> until = deadline;
    if (auto pending = decoder_.pending_deadline(); pending && (!until || *pending < *until)) until = pending;
    // A telnet server may still switch the terminal under this wait.
    if (auto check = connection_.next_mode_check(); check && (!until || *check < *until)) until = check;
    int timeout_ms = -1;
    if (until) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - terminal::Clock::now()).count();
      timeout_ms = left > 0 ? static_cast<int>(left) : 0;
    }
    pollfd fds[2] = {{connection_.setup().input_fd, POLLIN, 0}, {signal_wake_fd(), POLLIN, 0}};
    int ready = poll(fds, signal_wake_fd() >= 0 ? 2 : 1, timeout_ms);
    connection_.check_mode_if_due(terminal::Clock::now());
    if (ready < 0) {
      if (errno == EINTR) continue;  // a signal was noted
      input_ended_ = true;           // poll() itself failed: no more input can be had
      continue;
    }
    if (ready > 0) {
      if (fds[1].revents != 0) drain_signal_wake();
      if (fds[0].revents != 0 && !read_input()) input_ended_ = true;
      continue;
    }
    if (deadline && terminal::Clock::now() >= *deadline) {
      if (auto key = take_decoded()) return InputEvent{InputKind::Key, *key, 0};
      return InputEvent{InputKind::Timeout, {}, 0};
    }
  }
}

int LinuxHost::termination_signal() const { return pending_termination_signal(); }

void LinuxHost::discard_typeahead() {
  if (!input_is_terminal()) return;  // redirected input is data, not typed keys
  connection_.discard_typeahead();
  decoder_.clear();
}

void LinuxHost::finish() {
  if (finished_) return;
  finished_ = true;
  if (drawing_started_) out_ += renderer_.finish();
  flush();
  connection_.restore();
  remove_signal_handlers();
}

}  // namespace host
