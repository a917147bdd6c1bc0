// watch reports each request as it is appended, from a file that does not
// exist yet and across a done's rewrite; --exec hands the request to the
// sysop's command as data only: environment and standard input, never an
// argument, never a shell.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/desk_support.h"

namespace e2e::desk {
namespace {

// As another program of the sysop's would add a line.
void append_bytes(const BbsHome& home, const std::string& bytes) {
  int file = open(home.request_file().c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(file);
}

TEST(DeskWatch, ReportsAppendsFromANewFileAndAcrossADone) {
  BbsHome home;
  RunningWatch watch(home, {});
  ASSERT_TRUE(watch.wait_until_watching()) << watch.error_output();
  // vorlesk creates the file empty; nothing is reported for that.
  PipeOptions enter;
  enter.input_bytes = "\r";
  std::string listed = run_with_pipes(home.run(VORLESK_PATH), enter).output;
  ASSERT_TRUE(place_request(home, "ONE.ZIP", "first", "Jan"));
  ASSERT_TRUE(watch.wait_for_output("1\tJan\tONE.ZIP\tfirst\n")) << watch.output() << watch.error_output();
  ASSERT_TRUE(place_request(home, "TWO.ZIP", "second", "Piet"));
  ASSERT_TRUE(watch.wait_for_output("2\tPiet\tTWO.ZIP\tsecond\n")) << watch.output();
  EXPECT_EQ(run_desk(home, {"done", "1"}).status, exited_with(0));
  ASSERT_TRUE(place_request(home, "THREE.ZIP", "third", "Kees"));
  ASSERT_TRUE(watch.wait_for_output("2\tKees\tTHREE.ZIP\tthird\n")) << watch.output();
  EXPECT_EQ(watch.output(), "1\tJan\tONE.ZIP\tfirst\n2\tPiet\tTWO.ZIP\tsecond\n2\tKees\tTHREE.ZIP\tthird\n");
}

// While the command for the first request waits, 29 requests come and two
// dones take off two of them and then the first: every request is reported
// once, those taken off before watch read them from the done file.
TEST(DeskWatch, ASlowCommandMissesNothingAcrossDones) {
  BbsHome home;
  home.write_request_bytes("");
  std::string gate = home / "gate";
  ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
  std::string script = home / "slow";
  host::testing::write_file(script, "#!/bin/sh\n"
                                    "echo \"$VOR_REQUEST_FILE_NAME\" >> '" + home / "ran" + "'\n"
                                    "if [ ! -e '" + home / "held" + "' ]; then\n"
                                    "  : > '" + home / "held" + "'; cat '" + gate + "' > /dev/null\n"
                                    "fi\n");
  chmod(script.c_str(), 0755);
  RunningWatch watch(home, {"--exec", script});
  ASSERT_TRUE(watch.wait_until_watching()) << watch.error_output();
  ASSERT_TRUE(place_request(home, "FILE1.ZIP", "one", "Jan"));
  ASSERT_TRUE(watch.wait_for_output("1\tJan\tFILE1.ZIP\tone\n")) << watch.output() << watch.error_output();
  for (int n = 2; n <= 30; ++n) ASSERT_TRUE(place_request(home, "FILE" + std::to_string(n) + ".ZIP", "more", "Jan"));
  EXPECT_EQ(run_desk(home, {"done", "2", "3"}).status, exited_with(0));
  EXPECT_EQ(run_desk(home, {"done", "1"}).status, exited_with(0));
  int opened = open(gate.c_str(), O_RDWR);
  ASSERT_GE(opened, 0);
  ASSERT_EQ(write(opened, "go\n", 3), 3);
  close(opened);

  for (int n = 2; n <= 30; ++n) {
    ASSERT_TRUE(watch.wait_for_output("\tFILE" + std::to_string(n) + ".ZIP\t")) << n << "\n" << watch.output();
  }
  // The taken off with their numbers then, the rest as list numbers them now.
  EXPECT_NE(watch.output().find("2\tJan\tFILE2.ZIP\tmore\n3\tJan\tFILE3.ZIP\tmore\n1\tJan\tFILE4.ZIP\tmore\n"),
            std::string::npos)
      << watch.output();
  ASSERT_TRUE(place_request(home, "LAST.ZIP", "after", "Jan"));
  ASSERT_TRUE(watch.wait_for_output("28\tJan\tLAST.ZIP\tafter\n")) << watch.output();
  std::string ran = host::testing::read_file(home / "ran");
  for (int n = 1; n <= 30; ++n) {
    std::string name = "FILE" + std::to_string(n) + ".ZIP";
    std::size_t first = watch.output().find("\t" + name + "\t");
    EXPECT_EQ(watch.output().find("\t" + name + "\t", first + 1), std::string::npos) << name << " reported twice";
    EXPECT_NE(ran.find(name + "\n"), std::string::npos) << name;
  }
  // The command for LAST.ZIP may not have begun yet.
  std::size_t last = ran.find("LAST.ZIP\n") == std::string::npos ? 0 : 1;
  EXPECT_EQ(static_cast<std::size_t>(std::count(ran.begin(), ran.end(), '\n')) - last, 30u) << ran;
}

// A file grown by many requests at once (a sysop's copy) is reported a part
// at a time, each request once and in order.
TEST(DeskWatch, ManyRequestsAtOnceAreEachReportedOnce) {
  BbsHome home;
  home.write_request_bytes("");
  RunningWatch watch(home, {});
  ASSERT_TRUE(watch.wait_until_watching()) << watch.error_output();
  std::string many;
  std::string expected;
  for (int n = 1; n <= 2500; ++n) {
    many += "Jan - F" + std::to_string(n) + ".ZIP -> x\r\n";
    expected += std::to_string(n) + "\tJan\tF" + std::to_string(n) + ".ZIP\tx\n";
  }
  append_bytes(home, many);
  ASSERT_TRUE(watch.wait_for_output("2500\tJan\tF2500.ZIP\tx\n")) << watch.output().size();
  EXPECT_EQ(watch.output(), expected);
}

// The bytes the process has read so far, from /proc.
std::uint64_t bytes_read_by(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  std::uint64_t value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return 0;
}

// A program that appends a request in two writes, letting go of the file
// in between: watch reads the half line, and reports the request once,
// whole, when its line end has come.
TEST(DeskWatch, ARequestAppendedInTwoWritesIsReportedOnceWhole) {
  BbsHome home;
  home.write_request_bytes("");
  RunningWatch watch(home, {});
  ASSERT_TRUE(watch.wait_until_watching()) << watch.error_output();
  {
    HeldLock writer(home.request_file(), true);
    ASSERT_TRUE(writer.lock());
    const std::string half = "Jan - HALF.ZIP";
    ASSERT_TRUE(writer.append(half));
    // watch wakes to the write and waits for the lock: it reads the half line next.
    ASSERT_TRUE(reliability::eventually([&] { return reliability::asleep_waiting_for_lock(watch.pid()); }));
    std::uint64_t read_before = bytes_read_by(watch.pid());
    ASSERT_TRUE(writer.unlock());
    // Held again once watch has read it.
    ASSERT_TRUE(reliability::eventually([&] { return bytes_read_by(watch.pid()) >= read_before + half.size(); }));
    ASSERT_TRUE(writer.lock());
    ASSERT_TRUE(writer.append(" -> whole\r\n"));
  }
  ASSERT_TRUE(place_request(home, "NEXT.ZIP", "next", "Piet"));
  ASSERT_TRUE(watch.wait_for_output("2\tPiet\tNEXT.ZIP\tnext\n")) << watch.output() << watch.error_output();
  EXPECT_EQ(watch.output(), "1\tJan\tHALF.ZIP\twhole\n2\tPiet\tNEXT.ZIP\tnext\n");
}

TEST(DeskWatch, ExecGetsHostileTextAsData) {
  BbsHome home;
  home.write_request_bytes("Old - OLD.ZIP -> there before\r\n");
  std::string script = home / "report";
  host::testing::write_file(script,
                            "#!/bin/sh\n"
                            "printf 'argc=%s first=%s\\n' \"$#\" \"$1\"\n"
                            "printf 'mailbox=[%s] file=[%s] description=[%s]\\n' \"$VOR_REQUEST_MAILBOX\" "
                            "\"$VOR_REQUEST_FILE_NAME\" \"$VOR_REQUEST_DESCRIPTION\"\n"
                            "printf 'stdin='; od -An -tx1 | tr -d ' \\n'; printf '\\nend of %s\\n' \"$VOR_REQUEST_NUMBER\"\n");
  chmod(script.c_str(), 0755);
  RunningWatch watch(home, {"--exec", script, "--fixed"});
  ASSERT_TRUE(watch.wait_until_watching()) << watch.error_output();
  ASSERT_TRUE(place_request(home, "$(touch pwned).ZIP", "-rf /; `id`", "'Jan\" ; echo"));
  ASSERT_TRUE(watch.wait_for_output("end of 2\n")) << watch.output() << watch.error_output();
  append_bytes(home, "-x - \x01\x1b[2J -> \x07\r\n");
  ASSERT_TRUE(watch.wait_for_output("end of 3\n")) << watch.output() << watch.error_output();

  EXPECT_EQ(watch.output(),
            "2\t'Jan\" ; echo\t$(touch pwned).ZIP\t-rf /; `id`\n"
            "argc=1 first=--fixed\n"
            "mailbox=['Jan\" ; echo] file=[$(touch pwned).ZIP] description=[-rf /; `id`]\n"
            "stdin=274a616e22203b206563686f202d202428746f7563682070776e6564292e5a4950202d3e202d7266202f3b2060696460"
            "0a\nend of 2\n"
            "3\t-x\t\xe2\x98\xba\xe2\x86\x90[2J\t\xe2\x80\xa2\n"
            "argc=1 first=--fixed\n"
            "mailbox=[-x] file=[\xe2\x98\xba\xe2\x86\x90[2J] description=[\xe2\x80\xa2]\n"
            "stdin=2d78202d20011b5b324a202d3e20070a\nend of 3\n");
  EXPECT_EQ(watch.error_output(), "vordesk: watching " + home.request_file() + " for new requests\n");
  EXPECT_FALSE(std::filesystem::exists(home / "pwned"));
}

TEST(DeskWatch, ACommandThatFailsIsReportedAndWatchGoesOn) {
  BbsHome home;
  home.write_request_bytes("");
  RunningWatch watch(home, {"--exec", "false"});
  ASSERT_TRUE(watch.wait_until_watching()) << watch.error_output();
  ASSERT_TRUE(place_request(home, "A.ZIP", "a", "Jan"));
  ASSERT_TRUE(watch.wait_for_output("1\tJan\tA.ZIP\ta\n"));
  ASSERT_TRUE(place_request(home, "B.ZIP", "b", "Jan"));
  ASSERT_TRUE(watch.wait_for_output("2\tJan\tB.ZIP\tb\n")) << watch.error_output();
  EXPECT_TRUE(watch.running());
  EXPECT_TRUE(watch.wait_for_error_output("vordesk: the command for request 2 ended with exit status 1\n"))
      << watch.error_output();

  DeskResult missing = run_desk(home, {"watch", "--exec", "no-such-command-here"});
  EXPECT_EQ(missing.status, exited_with(2));
  EXPECT_EQ(missing.err, "vordesk: the command no-such-command-here was not found\n");
  std::string script = home / "report";
  host::testing::write_file(script, "#!/bin/sh\n");
  chmod(script.c_str(), 0644);
  DeskResult not_executable = run_desk(home, {"watch", "--exec", script});
  EXPECT_EQ(not_executable.status, exited_with(2));
  EXPECT_EQ(not_executable.err, "vordesk: the command " + script + " was found but is not an executable file\n");
}

}  // namespace
}  // namespace e2e::desk
