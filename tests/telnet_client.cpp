// The client's side of the protocol, from libtelnet.
#include "tests/telnet_client.h"

#include <libtelnet.h>

namespace e2e {

namespace {

// The server echoes, no go-ahead; the window size on request; binary as told.
const telnet_telopt_t kAgreeing[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO}, {TELNET_TELOPT_ECHO, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},    {TELNET_TELOPT_NAWS, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
};
const telnet_telopt_t kRefusingBinary[] = {
    {TELNET_TELOPT_ECHO, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_NAWS, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
};

}  // namespace

void TelnetClient::Free::operator()(telnet_t* telnet) const { telnet_free(telnet); }

TelnetClient::TelnetClient(StreamRun& stream, bool agree_to_binary, int window_rows)
    : stream_(stream),
      telnet_(telnet_init(agree_to_binary ? kAgreeing : kRefusingBinary, &TelnetClient::on_event, 0, this)) {
  // Binary both ways: the server is asked to send it too.
  window_rows_ = window_rows;
  if (agree_to_binary) telnet_negotiate(telnet_.get(), TELNET_DO, TELNET_TELOPT_BINARY);
}

TelnetClient::~TelnetClient() = default;

void TelnetClient::on_event(telnet_t*, telnet_event_t* event, void* self) {
  static_cast<TelnetClient*>(self)->handle(*event);
}

void TelnetClient::handle(const telnet_event_t& event) {
  switch (event.type) {
    case TELNET_EV_DATA:
      data_.append(event.data.buffer, event.data.size);
      screen_.feed(std::string_view(event.data.buffer, event.data.size));
      return;
    case TELNET_EV_SEND: {
      std::string_view bytes(event.data.buffer, event.data.size);
      bool on_binary = bytes.size() == 3 && bytes[0] == '\xff' && bytes[2] == TELNET_TELOPT_BINARY &&
                       (bytes[1] == '\xfb' || bytes[1] == '\xfc');  // WILL or WONT BINARY
      (on_binary && !binary_answered_ ? held_ : replies_) += bytes;
      if (on_binary && binary_answered_) binary_answer_sent_ = true;
      return;
    }
    case TELNET_EV_WILL:
    case TELNET_EV_WONT:
      if (event.neg.telopt == TELNET_TELOPT_TM) timing_mark_answered_ = true;
      return;
    case TELNET_EV_DO:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) sending_binary_ = true;
      if (event.neg.telopt == TELNET_TELOPT_NAWS) {
        const char size[] = {0, StreamScreen::kColumns, 0, static_cast<char>(window_rows_)};
        telnet_subnegotiation(telnet_.get(), TELNET_TELOPT_NAWS, size, sizeof size);
      }
      return;
    default:
      return;
  }
}

bool TelnetClient::answer_binary() {
  binary_answered_ = true;
  if (!held_.empty()) binary_answer_sent_ = true;
  replies_ += held_;
  held_.clear();
  return flush_replies();
}

bool TelnetClient::wait_until_binary_answer_taken(std::chrono::milliseconds timeout) {
  if (!wait_until([&] { return binary_answer_sent_; }, timeout)) return false;
  telnet_negotiate(telnet_.get(), TELNET_DO, TELNET_TELOPT_TM);
  return flush_replies() && wait_until([&] { return timing_mark_answered_; }, timeout);
}

bool TelnetClient::flush_replies() {
  if (replies_.empty()) return true;
  std::string replies = std::move(replies_);
  replies_.clear();
  return stream_.send(replies);
}

bool TelnetClient::type(std::string_view keys) {
  for (char key : keys) {
    if (key == '\r' && !sending_binary_) {
      telnet_send(telnet_.get(), "\r\0", 2);  // NVT Enter
    } else {
      telnet_send(telnet_.get(), &key, 1);
    }
  }
  return flush_replies();
}

bool TelnetClient::send_raw(std::string_view bytes) { return stream_.send(bytes); }

bool TelnetClient::wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  return stream_.receive_until(
      [&](std::string_view piece) {
        telnet_recv(telnet_.get(), piece.data(), piece.size());
        flush_replies();
        return condition();
      },
      timeout);
}

bool TelnetClient::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) {
  return wait_until(
      [&] {
        for (int row = 1; row <= StreamScreen::kRows; ++row) {
          if (screen_.row_text(row).find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeout);
}

}  // namespace e2e
