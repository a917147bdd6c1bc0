// A hostile home and stuck callers: a FIFO or a dangling link planted where
// the doors open their files, a lock held elsewhere, a caller who never
// reads, and no descriptors left. Nothing hangs, no file appears where a
// link points, and a terminating signal ends every wait with its status.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/doubles/test_directory.h"
#include "tests/reliability_support.h"
#include "tests/support/pipe_run.h"

namespace e2e::reliability {
namespace {

using SteadyClock = std::chrono::steady_clock;

const std::string kOldRequest = request_line("OLD.ZIP", "kept", "EARLIER CALLER");
const std::string kAnswers = form_answers("NEW.ZIP", "wanted", "SYSOP");
constexpr std::string_view kAccessError = "Path/File access error in module ";

bool exists_as_anything(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

struct PlantedFifo {
  const char* name;
  const char* program;
  // Where the FIFO stands, in the home.
  std::function<std::string(const BbsHome&)> place;
  // What the run says: the run-time error, or the drop file's message.
  std::string_view report;
  bool drop_file = false;
};

void PrintTo(const PlantedFifo& fifo, std::ostream* out) { *out << fifo.name; }

const PlantedFifo kPlantedFifos[] = {
    {"Configuration", VORLINDE_PATH, [](const BbsHome& h) { return h / "GaLmOr.cfg"; }, kAccessError},
    {"FormImage", VORLINDE_PATH, [](const BbsHome& h) { return h.screen_directory() + "/EntrFrUK.bsv"; },
     kAccessError},
    {"ListHeader", VORLESK_PATH, [](const BbsHome& h) { return h.screen_directory() + "/FileHead.bsv"; },
     kAccessError},
    {"RequestFileOfTheForm", VORLINDE_PATH, [](const BbsHome& h) { return h.request_file(); }, kAccessError},
    {"RequestFileOfTheList", VORLESK_PATH, [](const BbsHome& h) { return h.request_file(); }, kAccessError},
    {"DropFile", VORLINDE_PATH, [](const BbsHome& h) { return h / "door32.sys"; },
     "The drop file of VOR_DROPFILE can't be read!!", true},
};

// Nobody ever opens the FIFO's other end: a door that opened it the usual
// way would wait in open() for ever.
class HostileHome : public testing::TestWithParam<PlantedFifo> {};

TEST_P(HostileHome, AFifoIsRefusedAtOnce) {
  const PlantedFifo& fifo = GetParam();
  BbsHome home;
  std::string path = fifo.place(home);
  unlink(path.c_str());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  ProgramRun run = home.run(fifo.program);
  if (fifo.drop_file) set_variable(run.environment, "VOR_DROPFILE", path);
  PipeOptions options;
  options.input_bytes = kAnswers + "\r";
  PipeResult result = run_with_pipes(run, options);
  ASSERT_TRUE(result.status) << "still waiting: " << result.output;
  EXPECT_EQ(*result.status, exited_with(0));
  EXPECT_NE(result.output.find(fifo.report), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Planted, HostileHome, testing::ValuesIn(kPlantedFifos),
                         [](const testing::TestParamInfo<PlantedFifo>& info) { return info.param.name; });

// A request file that is a link to nothing: the form's append and the
// list's creation of a missing file both refuse it, and nothing appears
// where it points.
TEST(HostileHomeLinks, ARequestFileLinkingToNothingIsNeverFollowed) {
  for (const char* program : {VORLINDE_PATH, VORLESK_PATH}) {
    SCOPED_TRACE(program);
    BbsHome home;
    mkdir((home / "elsewhere").c_str(), 0700);
    const std::string target = home / "elsewhere/planted";
    ASSERT_EQ(symlink(target.c_str(), home.request_file().c_str()), 0);
    PipeOptions options;
    options.input_bytes = kAnswers + "\r";
    PipeResult result = run_with_pipes(home.run(program), options);
    ASSERT_TRUE(result.status) << result.output;
    EXPECT_EQ(*result.status, exited_with(0));
    EXPECT_NE(result.output.find(kAccessError), std::string::npos) << result.output;
    EXPECT_FALSE(exists_as_anything(target)) << "created through the link";
  }
}

struct SignalCase {
  const char* name;
  int number;
  int exit_code;  // how the run ends on it
};

void PrintTo(const SignalCase& signal, std::ostream* out) { *out << signal.name; }

const SignalCase kSignals[] = {{"SIGTERM", SIGTERM, 128 + SIGTERM}, {"SIGHUP", SIGHUP, 128 + SIGHUP}};
// Ctrl+Break ends the list too, with "*Break*" and status 0, once the output
// wait lets it be acted on.
const SignalCase kRunEndingSignals[] = {kSignals[0], kSignals[1], {"SIGINT", SIGINT, 0}};

std::string signal_name(const testing::TestParamInfo<SignalCase>& info) { return info.param.name; }

// Another node holds the request file: the door sleeps in the lock's wait
// (five seconds), and the signal ends it there and then, with the signal's
// status and no report of the lock, the file as it was.
class LockWait : public testing::TestWithParam<SignalCase> {};

TEST_P(LockWait, ATerminatingSignalEndsIt) {
  for (const char* program : {VORLINDE_PATH, VORLESK_PATH}) {
    SCOPED_TRACE(program);
    BbsHome home;
    home.write_request_bytes(kOldRequest);
    int other_node = lock_request_file_as_another_node(home);
    ASSERT_GE(other_node, 0);

    PipedChild door(home.run(program));
    door.send(kAnswers);
    ASSERT_TRUE(eventually([&] { return asleep_waiting_for_lock(door.pid()); })) << door.output();
    auto signalled_at = SteadyClock::now();
    kill(door.pid(), GetParam().number);
    std::optional<Finished> finished = door.wait_for_exit();
    close(other_node);
    ASSERT_TRUE(finished) << door.output();
    EXPECT_EQ(finished->status, exited_with(GetParam().exit_code));
    EXPECT_LT(finished->ended - signalled_at, std::chrono::seconds(4)) << "waited the lock's wait out";
    EXPECT_EQ(door.output().find("Permission denied"), std::string::npos) << door.output();
    EXPECT_EQ(home.request_bytes(), kOldRequest);
  }
}

INSTANTIATE_TEST_SUITE_P(Waits, LockWait, testing::ValuesIn(kSignals), signal_name);

// A list of this many full-width lines of changing block glyphs: each page
// redraws its twelve rows in three-byte glyphs, and an Enter at each pause
// turns page after page, more than any terminal's or socket's buffers hold.
constexpr int kLongListLines = 12 * 400;

std::string long_list() {
  std::string bytes;
  for (int line = 0; line < kLongListLines; ++line) {
    bytes += std::string(78, static_cast<char>(0xB0 + line % 47)) + "\r\n";
  }
  return bytes;
}

// The caller's side: a terminal, or a socket named in DOOR32.SYS (a local
// one: loopback TCP buffers grow to megabytes), whose output nobody reads.
enum class StuckCaller { Terminal, Socket };

void PrintTo(const StuckCaller& caller, std::ostream* out) {
  *out << (caller == StuckCaller::Terminal ? "Terminal" : "Socket");
}

const StuckCaller kStuckCallers[] = {StuckCaller::Terminal, StuckCaller::Socket};

std::string caller_name(StuckCaller caller) { return caller == StuckCaller::Terminal ? "Terminal" : "Socket"; }

// The list started for a caller who types Enter at every pause and reads
// nothing, until it sleeps in a write. (Enters typed ahead all at once
// would turn the pages without a frame between them.)
class StuckList {
 public:
  StuckList(StuckCaller caller, std::vector<std::string> extra_environment = {}) {
    home_.write_request_bytes(long_list());
    ProgramRun run = home_.run(VORLESK_PATH);
    for (const std::string& entry : extra_environment) {
      auto equals = entry.find('=');
      set_variable(run.environment, entry.substr(0, equals), entry.substr(equals + 1));
    }
    StartOptions options;
    options.discard_error_output = true;
    int pair[2] = {-1, -1};
    if (caller == StuckCaller::Socket) {
      if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) throw std::runtime_error("socketpair failed");
      host::testing::write_file(home_ / "door32.sys", door32_sys(std::to_string(kHandedSocket), "Anna", ""));
      set_variable(run.environment, "VOR_DROPFILE", home_ / "door32.sys");
      options.connection = Connection::Pipes;
      options.left_open_at_handle = pair[1];
    }
    child_.emplace(run, options);
    if (pair[1] >= 0) close(pair[1]);
    keys_ = pair[0] >= 0 ? pair[0] : child_->input();
    own_keys_ = pair[0] >= 0;
  }
  ~StuckList() {
    if (own_keys_) close(keys_);
  }
  StuckList(const StuckList&) = delete;
  StuckList& operator=(const StuckList&) = delete;

  bool stuck() {
    return eventually(
        [&] {
          if (asleep_writing(child_->pid())) return true;
          if (asleep_polling(child_->pid()) && write(keys_, "\r", 1) != 1) ADD_FAILURE() << "no Enter";
          return false;
        },
        std::chrono::seconds(30));
  }
  pid_t pid() const { return child_->pid(); }
  std::optional<Finished> wait_for_exit(std::chrono::milliseconds timeout = kDefaultTimeout) {
    return child_->reap_until(SteadyClock::now() + timeout);
  }
  const BbsHome& home() const { return home_; }

 private:
  BbsHome home_;
  std::optional<ChildProcess> child_;
  int keys_ = -1;  // where the caller's Enters go
  bool own_keys_ = false;
};

class StuckCallerSignal : public testing::TestWithParam<std::tuple<StuckCaller, SignalCase>> {};

// Before, the door sat in its write until the client dropped.
TEST_P(StuckCallerSignal, EndsTheOutputWait) {
  const auto& [caller, signal] = GetParam();
  StuckList list(caller);
  ASSERT_TRUE(list.stuck()) << "never waited for the caller";
  auto signalled_at = SteadyClock::now();
  kill(list.pid(), signal.number);
  std::optional<Finished> finished = list.wait_for_exit();
  ASSERT_TRUE(finished) << "still in its write";
  EXPECT_EQ(finished->status, exited_with(signal.exit_code));
  // The way out gives what is left a second at most.
  EXPECT_LT(finished->ended - signalled_at, std::chrono::seconds(3));
  EXPECT_EQ(list.home().request_bytes(), long_list());
}

INSTANTIATE_TEST_SUITE_P(Waits, StuckCallerSignal, testing::Combine(testing::ValuesIn(kStuckCallers), testing::ValuesIn(kRunEndingSignals)),
                         [](const testing::TestParamInfo<std::tuple<StuckCaller, SignalCase>>& info) {
                           return caller_name(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

class StuckCallerTimeout : public testing::TestWithParam<StuckCaller> {};

// A caller who takes nothing for VOR_OUTPUT_TIMEOUT seconds has hung up:
// the list ends as at the end of its input, with status 0.
TEST_P(StuckCallerTimeout, EndsTheRunAsAHangUp) {
  StuckList list(GetParam(), {"VOR_OUTPUT_TIMEOUT=1"});
  ASSERT_TRUE(list.stuck()) << "never waited for the caller";
  auto stuck_at = SteadyClock::now();
  std::optional<Finished> finished = list.wait_for_exit();
  ASSERT_TRUE(finished) << "still in its write";
  EXPECT_EQ(finished->status, exited_with(0));
  EXPECT_GE(finished->ended - stuck_at, std::chrono::milliseconds(500)) << "gave up before the caller's time";
  EXPECT_EQ(list.home().request_bytes(), long_list());
}

INSTANTIATE_TEST_SUITE_P(Waits, StuckCallerTimeout, testing::ValuesIn(kStuckCallers),
                         [](const testing::TestParamInfo<StuckCaller>& info) { return caller_name(info.param); });

// No descriptor left for the configuration file (ulimit -n): the report
// says so, where it used to say "File not found".
TEST(NoDescriptorsLeft, IsTooManyFiles) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' runtime needs descriptors of its own (it reads its
  // maps and checks memory through a pipe): at this limit it fails first.
  GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own";
#endif
  for (const char* program : {VORLINDE_PATH, VORLESK_PATH}) {
    SCOPED_TRACE(program);
    BbsHome home;
    PipeOptions options;
    options.input_bytes = kAnswers + "\r";
    options.faults.open_files_limit = 5;
    PipeResult result = run_with_pipes(home.run(program), options);
    ASSERT_TRUE(result.status) << result.output;
    EXPECT_EQ(*result.status, exited_with(0));
    EXPECT_NE(result.output.find("Too many files in module "), std::string::npos) << result.output;
  }
}

}  // namespace
}  // namespace e2e::reliability
