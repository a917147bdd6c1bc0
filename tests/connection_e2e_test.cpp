// The programs on the connections BBS software gives a door, end to end on
// loopback: behind Debian's telnet server (inetutils-telnetd, which runs the
// door on a pseudo-terminal) with a client that agrees to binary and one
// that refuses it; on a TCP socket, speaking telnet themselves; on pipes
// with VOR_CONNECTION=terminal. What the caller sees is read back through
// libvterm, what is stored from the request file.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "terminal/cp437.h"
#include "tests/doubles/test_directory.h"
#include "tests/form_fixture.h"
#include "tests/list_fixtures.h"
#include "tests/reliability_support.h"
#include "tests/stream_run.h"
#include "tests/support/pipe_run.h"
#include "tests/telnet_client.h"

namespace e2e {
namespace {

constexpr const char* kTelnetd = "/usr/sbin/telnetd";
constexpr int kListRow = 10;

std::string request_line(int number) {
  std::string n = std::to_string(number);
  return "Caller " + n + " - FILE" + n + ".ZIP -> wanted file number " + n;
}

// Fourteen requests: the list's second page holds the last two.
std::vector<std::string> fourteen_requests() {
  std::vector<std::string> lines;
  for (int number = 1; number <= 14; ++number) lines.push_back(request_line(number));
  return lines;
}

// The second page of fourteen requests, row by row.
std::vector<std::string> second_page(const std::vector<std::string>& lines) {
  std::vector<std::string> rows = fixtures::header_screen();
  rows[kListRow - 1] = " " + lines[12];
  rows[kListRow] = " " + lines[13];
  rows[kListRow + 2] = " Hit enter to continue";
  return rows;
}

bool shows(const StreamScreen& screen, const std::vector<std::string>& rows) {
  for (int row = 1; row <= StreamScreen::kRows; ++row) {
    if (screen.row_text(row) != rows[static_cast<std::size_t>(row - 1)]) return false;
  }
  return true;
}

// A shell script that starts `run` with exactly its environment, for a
// telnet server to run in place of login; it notes the name of the
// terminal it runs on in the file "tty" beside it.
std::string door_script(const host::testing::TestDirectory& directory, const ProgramRun& run) {
  std::string script = "#!/bin/sh\ntty > '" + (directory / "tty") + "'\nexec env -i";
  for (const std::string& entry : run.environment) script += " '" + entry + "'";
  script += " '" + run.program + "'";
  for (const std::string& argument : run.arguments) script += " '" + argument + "'";
  script += "\n";
  std::string path = directory / "door.sh";
  host::testing::write_file(path, script);
  chmod(path.c_str(), 0755);
  return path;
}

// The telnet server on the test's end of a loopback connection, running the
// door on a pseudo-terminal it makes.
ProgramRun behind_telnetd(const std::string& door) {
  ProgramRun run;
  run.program = kTelnetd;
  run.arguments = {"-h", "-E", door};
  return run;
}

struct Client {
  const char* name;
  bool binary;
};
void PrintTo(const Client& client, std::ostream* out) { *out << client.name; }

class BehindTelnetd : public testing::TestWithParam<Client> {
 protected:
  void SetUp() override { ASSERT_TRUE(std::filesystem::exists(kTelnetd)) << "scripts/install-deps installs it"; }
  host::testing::TestDirectory scripts;
};

INSTANTIATE_TEST_SUITE_P(Clients, BehindTelnetd,
                         testing::Values(Client{"AgreesToBinary", true}, Client{"RefusesBinary", false}),
                         [](const testing::TestParamInfo<Client>& info) { return info.param.name; });

// The second page comes where the first was, column for column, whether or
// not telnetd has turned output processing back on.
TEST_P(BehindTelnetd, TheListsSecondPageIsShownExactly) {
  fixtures::BbsHome home;
  std::vector<std::string> lines = fourteen_requests();
  home.write_requests(lines);
  StreamRun stream(behind_telnetd(door_script(scripts, fixtures::run_in(home, VORLESK_PATH))), Connection::TcpSocket);
  TelnetClient client(stream, GetParam().binary);

  ASSERT_TRUE(client.wait_for_text(" Hit enter to continue")) << client.screen().text();
  // The answer on binary reaches telnetd now, while the door waits: it sets
  // the terminal as the answer asks before it passes Enter on.
  ASSERT_TRUE(client.answer_binary());
  ASSERT_TRUE(client.type("\r"));
  EXPECT_TRUE(client.wait_until([&] { return shows(client.screen(), second_page(lines)); })) << client.screen().text();
  EXPECT_EQ(client.sending_binary(), GetParam().binary);
  ASSERT_TRUE(client.type("\r"));
  EXPECT_EQ(stream.wait_for_exit(), exited_with(0));
}

// An accent typed by the caller arrives whole, even where telnetd has
// turned byte stripping on under the waiting form.
TEST_P(BehindTelnetd, ATypedAccentIsStoredWhole) {
  FormHome home;
  StreamRun stream(behind_telnetd(door_script(scripts, home.vorlinde(FormLanguage::English))), Connection::TcpSocket);
  TelnetClient client(stream, GetParam().binary);
  ASSERT_TRUE(client.wait_for_text(" File Name: ")) << client.screen().text();
  ASSERT_TRUE(client.answer_binary());
  ASSERT_TRUE(client.type("CAF"));
  ASSERT_TRUE(client.wait_for_text(" File Name: CAF")) << client.screen().text();
  ASSERT_TRUE(client.type("\xc3\xa9.ZIP\r"));
  ASSERT_TRUE(client.wait_for_text(" Description: ")) << client.screen().text();
  EXPECT_TRUE(client.screen().row_text(13).starts_with(" File Name: CAF\xc3\xa9.ZIP  ")) << client.screen().text();
  EXPECT_EQ(client.screen().character(13, 16), U'\u00e9');
  ASSERT_TRUE(client.type("fun\r"));
  ASSERT_TRUE(client.wait_for_text(" Mailbox-name: ")) << client.screen().text();
  ASSERT_TRUE(client.type("john\r"));
  ASSERT_TRUE(client.wait_for_text(" Your file-request has been placed in the BBS")) << client.screen().text();
  EXPECT_EQ(stream.wait_for_exit(), exited_with(0));
  EXPECT_EQ(home.request_bytes(), "john - CAF\x82.ZIP -> fun\r\n");
}

// Whether the terminal named in `name_file` strips the 8th bit of input.
std::optional<bool> strips_input(const std::string& name_file) {
  std::string name = host::testing::read_file(name_file);
  while (!name.empty() && name.back() == '\n') name.pop_back();
  int fd = open(name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  termios settings{};
  bool known = tcgetattr(fd, &settings) == 0;
  close(fd);
  if (!known) return std::nullopt;
  return (settings.c_iflag & ISTRIP) != 0;
}

// The caller's answer on binary reaches telnetd once the form waits for the
// first key (a caller far away), and where it is no, telnetd turns byte
// stripping on under the waiting door. Without a key to wake it, the door
// notices and puts raw mode back; then an accent typed as the very first
// key, with the rest of the name in the same write, arrives whole.
TEST_P(BehindTelnetd, AnAccentTypedFirstInOneWriteIsStoredWhole) {
  FormHome home;
  StreamRun stream(behind_telnetd(door_script(scripts, home.vorlinde(FormLanguage::English))), Connection::TcpSocket);
  TelnetClient client(stream, GetParam().binary);
  ASSERT_TRUE(client.wait_for_text(" File Name: ")) << client.screen().text();
  ASSERT_TRUE(client.answer_binary());
  ASSERT_TRUE(client.wait_until_binary_answer_taken());
  EXPECT_TRUE(reliability::eventually([&] { return strips_input(scripts / "tty") == false; }, kDefaultTimeout))
      << "the terminal still strips the 8th bit";
  ASSERT_TRUE(client.type("\xc3\xa9" "CAF.ZIP\r"));
  ASSERT_TRUE(client.wait_for_text(" Description: ")) << client.screen().text();
  EXPECT_TRUE(client.screen().row_text(13).starts_with(" File Name: \xc3\xa9" "CAF.ZIP  ")) << client.screen().text();
  ASSERT_TRUE(client.type("fun\r"));
  ASSERT_TRUE(client.wait_for_text(" Mailbox-name: ")) << client.screen().text();
  ASSERT_TRUE(client.type("john\r"));
  ASSERT_TRUE(client.wait_for_text(" Your file-request has been placed in the BBS")) << client.screen().text();
  EXPECT_EQ(stream.wait_for_exit(), exited_with(0));
  EXPECT_EQ(home.request_bytes(), "john - \x82" "CAF.ZIP -> fun\r\n");
}

// ---- the programs on a TCP socket and on pipes

// A whole request typed with edits: Backspace as 127 and as 8, Left, Home
// and Del, Enter after each field. Over telnet the client's protocol comes
// between the keys (a window size, a no-operation, are-you-there, a
// terminal type offer) and Enter comes as CR LF, CR NUL and CR.
struct Typing {
  std::string keys;
  std::string prompt_after;  // shown once the keys are taken
};
std::vector<Typing> request_with_edits(bool telnet) {
  std::string between = telnet ? std::string("\xff\xfa\x1f\x00\x50\x00\x19\xff\xf0\xff\xf1\xff\xf6\xff\xfb\x18", 16) : "";
  std::string enter = "\r";
  return {
      {"XREADME.TXX\x7f" + between + "T\x1b[H\x1b[3~" + enter + (telnet ? std::string("\n") : ""), " Description: "},
      {"fum\x1b[Dn" + between + "x\x08" + enter + (telnet ? std::string(1, '\0') : ""), " Mailbox-name: "},
      {"john" + enter, " Your file-request has been placed in the BBS"},
  };
}
constexpr const char* kTypedRequest = "john - README.TXT -> fun\r\n";

struct Stream {
  const char* name;
  Connection transport;
  bool telnet;  // the program speaks telnet on it (a socket, by itself)
};
void PrintTo(const Stream& stream, std::ostream* out) { *out << stream.name; }

const Stream kStreams[] = {
    {"TcpSocket", Connection::TcpSocket, true},
    {"HandedSocket", Connection::HandedSocket, true},
    {"Pipes", Connection::Pipes, false},
};

// `run` told of its stream as a BBS tells a door: pipes by VOR_CONNECTION, a
// handed-down socket by a DOOR32.SYS in `home` that names it (and nobody,
// so that the mailbox name is typed as on the other streams).
ProgramRun told_of(ProgramRun run, const BbsHome& home, const Stream& stream) {
  if (stream.transport == Connection::Pipes) set_variable(run.environment, "VOR_CONNECTION", "terminal");
  if (stream.transport == Connection::HandedSocket) {
    host::testing::write_file(home / "door32.sys", door32_sys(std::to_string(kHandedSocket), "", ""));
    set_variable(run.environment, "VOR_DROPFILE", home / "door32.sys");
  }
  return run;
}

// vorlinde with the stream as its terminal.
ProgramRun door_on(const FormHome& home, const Stream& stream) {
  return told_of(home.vorlinde(FormLanguage::English), home, stream);
}

// What the caller's terminal shows, fed the program's bytes as they come
// (through a telnet client where the program speaks telnet).
class Caller {
 public:
  Caller(StreamRun& stream, bool telnet) : stream_(stream) {
    if (telnet) client_.emplace(stream, true);
  }
  bool type(std::string_view keys) { return client_ ? client_->send_raw(keys) : stream_.send(keys); }
  bool wait_for_text(std::string_view text) {
    if (client_) return client_->wait_for_text(text);
    return stream_.receive_until([&](std::string_view piece) {
      screen_.feed(piece);
      return screen_.text().find(text) != std::string::npos;
    });
  }
  const StreamScreen& screen() const { return client_ ? client_->screen() : screen_; }

 private:
  StreamRun& stream_;
  std::optional<TelnetClient> client_;
  StreamScreen screen_;
};

class OnAStream : public testing::TestWithParam<Stream> {};

INSTANTIATE_TEST_SUITE_P(Streams, OnAStream, testing::ValuesIn(kStreams),
                         [](const testing::TestParamInfo<Stream>& info) { return info.param.name; });

TEST_P(OnAStream, ARequestTypedWithEditsIsStoredExactly) {
  FormHome home;
  StreamRun stream(door_on(home, GetParam()), GetParam().transport);
  Caller caller(stream, GetParam().telnet);
  ASSERT_TRUE(caller.wait_for_text(" File Name: ")) << caller.screen().text();
  for (const Typing& typing : request_with_edits(GetParam().telnet)) {
    ASSERT_TRUE(caller.type(typing.keys));
    ASSERT_TRUE(caller.wait_for_text(typing.prompt_after)) << caller.screen().text();
  }
  EXPECT_TRUE(caller.screen().row_text(13).starts_with(" File Name: README.TXT  ")) << caller.screen().text();
  EXPECT_EQ(stream.wait_for_exit(), exited_with(0));
  EXPECT_EQ(home.request_bytes(), kTypedRequest);
}

// The caller hangs up while the form waits for a key or the list for Enter:
// the program ends at once (its input is exhausted) and the request file is
// as it was.
TEST_P(OnAStream, AHangUpEndsTheProgramAndLeavesTheFileWhole) {
  const std::string old_request = "EARLIER - OLD.ZIP -> kept\r\n";
  auto hang_up_at = [&](const BbsHome& home, const ProgramRun& run, const std::string& keys, const std::string& shown) {
    StreamRun stream(told_of(run, home, GetParam()), GetParam().transport);
    Caller caller(stream, GetParam().telnet);
    ASSERT_TRUE(caller.type(keys));
    ASSERT_TRUE(caller.wait_for_text(shown)) << caller.screen().text();
    stream.hang_up();
    EXPECT_EQ(stream.wait_for_exit(), exited_with(0));
  };
  {
    SCOPED_TRACE("the form waits for a key");
    FormHome home;
    host::testing::write_file(home.request_file(), old_request);
    hang_up_at(home, home.vorlinde(FormLanguage::English), "NEW", " File Name: NEW");
    EXPECT_EQ(home.request_bytes(), old_request);
  }
  {
    SCOPED_TRACE("the list waits for Enter");
    fixtures::BbsHome home;
    home.write_request_bytes(old_request);
    hang_up_at(home, fixtures::run_in(home, VORLESK_PATH), "", " Hit enter to continue");
    EXPECT_EQ(home.request_bytes(), old_request);
  }
}

// A socket-handle door: the BBS leaves the caller's socket open across exec
// and names it in DOOR32.SYS, standard input and output being something
// else. The form is drawn on the socket, the caller named in the drop file
// is the mailbox name.
TEST(OnAHandedSocket, TheFormTalksToTheCallerOnItAndTakesTheNameFromTheDropFile) {
  FormHome home;
  host::testing::write_file(home / "door32.sys", door32_sys(std::to_string(kHandedSocket), "Anna de Vries", ""));
  ProgramRun run = home.vorlinde(FormLanguage::English);
  set_variable(run.environment, "VOR_DROPFILE", home / "door32.sys");
  StreamRun stream(run, Connection::HandedSocket);
  TelnetClient client(stream, true);
  // The drawing from its first cell to its last but one (the last is never
  // written), and the first field.
  auto drawn = [&] {
    for (auto [row, column] : {std::pair{1, 1}, {12, 80}, {25, 79}}) {
      char32_t drawing = terminal::cp437_glyph(form_image_cell(FormLanguage::English, row, column).character);
      if (client.screen().character(row, column) != drawing) return false;
    }
    return client.screen().row_text(13).starts_with(" File Name: ");
  };
  ASSERT_TRUE(client.wait_until(drawn)) << client.screen().text();
  ASSERT_TRUE(client.type("game.zip\r"));
  ASSERT_TRUE(client.wait_for_text(" Description: ")) << client.screen().text();
  ASSERT_TRUE(client.type("fun\r"));
  ASSERT_TRUE(client.wait_for_text(" Your file-request has been placed in the BBS")) << client.screen().text();
  EXPECT_TRUE(client.screen().row_text(15).starts_with(" Mailbox-name: Anna de Vries  ")) << client.screen().text();
  EXPECT_EQ(stream.wait_for_exit(), exited_with(0));
  EXPECT_EQ(home.request_bytes(), "Anna de Vries - game.zip -> fun\r\n");
}

// A client's terminal type of 20,000 bytes, far past libtelnet's buffer,
// between the caller's keys: none of it reaches the field.
TEST(OnATcpSocket, ALongSubnegotiationIsNeverTyped) {
  FormHome home;
  StreamRun stream(home.vorlinde(FormLanguage::English), Connection::TcpSocket);
  Caller caller(stream, true);
  ASSERT_TRUE(caller.wait_for_text(" File Name: ")) << caller.screen().text();
  ASSERT_TRUE(caller.type("FOO\xff\xfa\x18\x00" + std::string(20000, 'A') + "\xff\xf0.ZIP\r"));
  ASSERT_TRUE(caller.wait_for_text(" Description: ")) << caller.screen().text();
  ASSERT_TRUE(caller.type("foo\r"));
  ASSERT_TRUE(caller.wait_for_text(" Mailbox-name: ")) << caller.screen().text();
  ASSERT_TRUE(caller.type("Jan\r"));
  ASSERT_TRUE(caller.wait_for_text(" Your file-request has been placed in the BBS")) << caller.screen().text();
  EXPECT_EQ(stream.wait_for_exit(), exited_with(0));
  EXPECT_EQ(home.request_bytes(), "Jan - FOO.ZIP -> foo\r\n");
}

// A BBS that gives its door a port to connect to: the door connects, draws
// the form on that connection and takes the caller's keys from it; the BBS
// speaks telnet to the caller, so none is spoken here.
TEST(OnAConnectionTheDoorMakes, TheFormIsDrawnAndARequestPlaced) {
  FormHome home;
  StreamRun stream(home.vorlinde(FormLanguage::English), Connection::DialledTcp);
  Caller caller(stream, false);
  ASSERT_TRUE(caller.wait_for_text(" File Name: ")) << caller.screen().text();
  EXPECT_EQ(caller.screen().character(1, 1), terminal::cp437_glyph(form_image_cell(FormLanguage::English, 1, 1).character));
  ASSERT_TRUE(caller.type("GAME.ZIP\r"));
  ASSERT_TRUE(caller.wait_for_text(" Description: ")) << caller.screen().text();
  ASSERT_TRUE(caller.type("fun\r"));
  ASSERT_TRUE(caller.wait_for_text(" Mailbox-name: ")) << caller.screen().text();
  ASSERT_TRUE(caller.type("john\r"));
  ASSERT_TRUE(caller.wait_for_text(" Your file-request has been placed in the BBS")) << caller.screen().text();
  EXPECT_EQ(stream.wait_for_exit(), exited_with(0));
  EXPECT_EQ(home.request_bytes(), "john - GAME.ZIP -> fun\r\n");
  EXPECT_EQ(stream.received().find('\xff'), std::string::npos) << "no telnet negotiation";
}

// Nobody listens on the port: the run ends before anything is drawn, with
// the reason on standard error.
TEST(OnAConnectionTheDoorMakes, APortNobodyListensOnIsNamed) {
  // A port that was just free: bound, its number read, closed again.
  int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
  close(probe);
  std::string port = std::to_string(ntohs(address.sin_port));

  FormHome home;
  ProgramRun run = home.vorlinde(FormLanguage::English);
  set_variable(run.environment, "VOR_CONNECTION", "tcp:127.0.0.1:" + port);
  PipeResult result = run_with_pipes(run);
  EXPECT_EQ(result.status, exited_with(255));
  EXPECT_EQ(result.error_output, "vorlinde: VOR_CONNECTION: cannot connect to 127.0.0.1 port " + port +
                                     ": Connection refused\n");
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(home.request_bytes(), std::nullopt);
}

// The window size a telnet client reports is the screen's size: on 80 x 24
// row 25 is left out, on 80 x 25 it is drawn.
TEST(OnATcpSocket, TheWindowTheClientReportsIsTheScreensSize) {
  char32_t row_25 = terminal::cp437_glyph(form_image_cell(FormLanguage::English, 25, 1).character);
  ASSERT_NE(row_25, U' ');
  for (int rows : {24, 25}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    FormHome home;
    StreamRun stream(home.vorlinde(FormLanguage::English), Connection::TcpSocket);
    TelnetClient client(stream, true, rows);
    // The size may come after the first frame: the screen is then drawn anew.
    EXPECT_TRUE(client.wait_until([&] {
      return client.screen().row_text(13).starts_with(" File Name: ") &&
             client.screen().character(25, 1) == (rows == 25 ? row_25 : U' ');
    })) << client.screen().text();
    EXPECT_EQ(client.screen().character(24, 80), terminal::cp437_glyph(form_image_cell(FormLanguage::English, 24, 80).character));
  }
}

// Options the door never asked for, offered by the client while the form
// waits: each gets its refusal back on the wire, and none of the protocol
// bytes reaches what is typed.
TEST(OnATcpSocket, OffersItDidNotAskForAreRefusedOnTheWire) {
  struct Offer {
    const char* what;
    std::string offer;    // what the client sends
    std::string refusal;  // what must come back
  };
  const Offer offers[] = {
      {"the client will do line mode", "\xff\xfb\x22", "\xff\xfe\x22"},       // WILL LINEMODE: DONT
      {"the client will send its environment", "\xff\xfb\x27", "\xff\xfe\x27"},  // WILL NEW-ENVIRON: DONT
      {"the door is asked for its status", "\xff\xfd\x05", "\xff\xfc\x05"},     // DO STATUS: WONT
  };
  FormHome home;
  StreamRun stream(home.vorlinde(FormLanguage::English), Connection::TcpSocket);
  TelnetClient client(stream, true);
  ASSERT_TRUE(client.wait_for_text(" File Name: ")) << client.screen().text();
  for (const Offer& offer : offers) {
    SCOPED_TRACE(offer.what);
    std::size_t before = stream.received().size();
    ASSERT_TRUE(client.send_raw(offer.offer));
    EXPECT_TRUE(client.wait_until([&] { return stream.received().find(offer.refusal, before) != std::string::npos; }))
        << "no refusal among " << stream.received().size() - before << " bytes received since";
  }
  ASSERT_TRUE(client.type("game.zip\rfun\rAnna\r"));
  EXPECT_EQ(stream.wait_for_exit(), exited_with(0));
  EXPECT_EQ(home.request_bytes(), "Anna - game.zip -> fun\r\n");
}

// A BBS that relays a door's output and turns every LF into CR LF on the
// way (a STDIO door over pipes): the second page still comes out exactly.
TEST(CookedOutput, TheListsSecondPageIsShownExactlyWhenEveryLineFeedBecomesCrLf) {
  fixtures::BbsHome home;
  std::vector<std::string> lines = fourteen_requests();
  home.write_requests(lines);
  ProgramRun run = fixtures::run_in(home, VORLESK_PATH);
  set_variable(run.environment, "VOR_CONNECTION", "terminal");
  StreamRun stream(run, Connection::Pipes);
  StreamScreen screen;
  auto take_cooked = [&](const std::vector<std::string>& rows) {
    return [&screen, rows](std::string_view piece) {
      std::string cooked;
      for (char byte : piece) cooked += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
      screen.feed(cooked);
      return shows(screen, rows);
    };
  };
  std::vector<std::string> first = fixtures::header_screen();
  for (int i = 0; i < 12; ++i) first[static_cast<std::size_t>(kListRow - 1 + i)] = " " + lines[static_cast<std::size_t>(i)];
  first[kListRow + 12] = " Hit enter to continue";
  ASSERT_TRUE(stream.receive_until(take_cooked(first))) << screen.text();
  ASSERT_TRUE(stream.send("\r"));
  EXPECT_TRUE(stream.receive_until(take_cooked(second_page(lines)))) << screen.text();
  ASSERT_TRUE(stream.send("\r"));
  EXPECT_EQ(stream.wait_for_exit(), exited_with(0));
}

}  // namespace
}  // namespace e2e
