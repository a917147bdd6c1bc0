// A scripted telnet client of our own on libtelnet, for the tests behind a
// telnet server or on a socket door: it agrees to binary or refuses it,
// reports its window (80 x 25 unless told otherwise), sends keys as a telnet client does (IAC
// doubled; Enter as CR NUL where binary was refused) and shows what it
// receives on a StreamScreen. Its answer on binary is held back until the
// test lets it go, as a caller far away answers only after the door has
// started.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tests/stream_run.h"
#include "tests/stream_screen.h"

struct telnet_t;
union telnet_event_t;

namespace e2e {

class TelnetClient {
 public:
  TelnetClient(StreamRun& stream, bool agree_to_binary, int window_rows = StreamScreen::kRows);
  ~TelnetClient();
  TelnetClient(const TelnetClient&) = delete;
  TelnetClient& operator=(const TelnetClient&) = delete;

  // Sends the answer on binary held back so far, if any.
  bool answer_binary();
  // Waits until the server has asked for binary and been answered, and then
  // until it has taken the answer: it answers a timing mark sent after it,
  // so whatever it sets on its side from the answer is set.
  bool wait_until_binary_answer_taken(std::chrono::milliseconds timeout = kDefaultTimeout);
  // Sends keys as typed; each CR is Enter. False once the other side is gone.
  bool type(std::string_view keys);
  // Sends bytes exactly as given, protocol and all.
  bool send_raw(std::string_view bytes);
  // Takes in what arrives until `condition` holds; false at the deadline or
  // once the other side has closed with it unmet.
  bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kDefaultTimeout);
  // Some row shows `text`.
  bool wait_for_text(std::string_view text, std::chrono::milliseconds timeout = kDefaultTimeout);

  const StreamScreen& screen() const { return screen_; }
  // Every data byte received (telnet protocol taken out).
  const std::string& data() const { return data_; }
  // Whether this client sends binary (the server asked, it agreed).
  bool sending_binary() const { return sending_binary_; }

 private:
  static void on_event(telnet_t* telnet, telnet_event_t* event, void* self);
  void handle(const telnet_event_t& event);
  bool flush_replies();

  struct Free {
    void operator()(telnet_t* telnet) const;
  };
  StreamRun& stream_;
  StreamScreen screen_;
  std::unique_ptr<telnet_t, Free> telnet_;
  std::string data_;
  std::string replies_;
  std::string held_;  // the answer on binary, until answer_binary()
  bool binary_answered_ = false;
  bool binary_answer_sent_ = false;
  bool timing_mark_answered_ = false;
  bool sending_binary_ = false;
  int window_rows_;
};

}  // namespace e2e
