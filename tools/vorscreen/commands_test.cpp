// vorscreen's commands in-process (messages and exit statuses), and the
// built tool run as a user runs it.
#include "tools/vorscreen/commands.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/doubles/test_directory.h"
#include "tests/support/png_pixels.h"
#include "tools/vorscreen/image_file.h"

namespace vorscreen {
namespace {

namespace fs = std::filesystem;

class Commands : public ::testing::Test {
 protected:
  int run(std::vector<std::string> arguments) {
    out_.str(""), err_.str("");
    ToolIo io{out_, err_, [this](const Screen& screen, std::ostream&) {
                shown_ = screen;
                return 0;
              }};
    return run_vorscreen(arguments, io);
  }

  std::string path(const std::string& name) const { return (dir_ / name).native(); }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  host::testing::TestDirectory directory_;
  fs::path dir_{directory_.path()};
  std::ostringstream out_;
  std::ostringstream err_;
  std::optional<Screen> shown_;
};

TEST_F(Commands, HelpAndVersion) {
  EXPECT_EQ(run({"--version"}), kSuccess);
  EXPECT_EQ(out_.str(), "vorscreen 1.0\n");
  EXPECT_EQ(run({"--help"}), kSuccess);
  EXPECT_EQ(out_.str().rfind("Usage: vorscreen COMMAND", 0), 0u);
  EXPECT_EQ(run({"compile", "-h"}), kSuccess);
  EXPECT_EQ(run({"help"}), kSuccess);
  EXPECT_EQ(err_.str(), "");
}

TEST_F(Commands, AWrongCommandLineIsStatusTwoWithAPointerToHelp) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{}, "no command given"},
      {{"paint", "x"}, "'paint' is not a command; the commands are compile, decompile, from-ansi, show, print, png, check, config"},
      {{"compile", "--colour", "x.txt"}, "unknown option '--colour'"},
      {{"compile", "-x", "x.txt"}, "unknown option '-x'"},
      {{"compile", "x.txt", "-o"}, "option '-o' needs a file name after it"},
      {{"compile", "--force=yes", "x.txt"}, "option '--force' takes no value"},
      {{"compile", "--cut", "x.txt"}, "option '--cut' does not go with 'compile'"},
      {{"compile"}, "compile: the source file is missing"},
      {{"show", "a.bsv", "b.bsv"}, "show takes one screen image, not 2"},
      {{"print", "a.bsv"}, "print wants one of --ansi and --utf8"},
      {{"print", "a.bsv", "--ansi", "--utf8"}, "print wants one of --ansi and --utf8"},
      {{"print", "a.bsv", "--utf8", "--cp437"}, "--cp437 goes with --ansi only"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.arguments), kUsageFailure) << c.message;
    EXPECT_EQ(err_.str(), "vorscreen: " + c.message + "\nTry 'vorscreen --help' for more information.\n");
  }
}

TEST_F(Commands, CompileWritesAWholeScreenImage) {
  write("form.txt", "picture:\n|Hi\n");
  EXPECT_EQ(run({"compile", path("form.txt")}), kSuccess) << err_.str();
  std::string image = read("form.bsv");
  ASSERT_EQ(image.size(), 4007u) << "the output is named after the input";
  EXPECT_EQ(image[7], 'H');
  EXPECT_EQ(err_.str() + out_.str(), "") << "quiet on success";

  EXPECT_EQ(run({"compile", "-o", path("other.bsv"), path("form.txt")}), kSuccess);
  EXPECT_EQ(read("other.bsv"), image);
  EXPECT_EQ(run({"compile", path("form.txt"), "--output=" + path("third.bsv")}), kSuccess);
  EXPECT_EQ(read("third.bsv"), image);
}

TEST_F(Commands, NothingIsReplacedUnlessAsked) {
  write("form.txt", "picture:\n|new\n");
  write("form.bsv", "precious");
  EXPECT_EQ(run({"compile", path("form.txt")}), kFailure);
  EXPECT_EQ(err_.str(), "vorscreen: " + path("form.bsv") + ": already exists; use --force to replace it\n");
  EXPECT_EQ(read("form.bsv"), "precious");

  EXPECT_EQ(run({"compile", "-f", path("form.txt")}), kSuccess);
  EXPECT_EQ(read("form.bsv").size(), 4007u);

  EXPECT_EQ(run({"compile", "--force", path("form.txt"), "-o", path("form.txt")}), kFailure);
  EXPECT_EQ(err_.str(), "vorscreen: " + path("form.txt") + ": is the input file; choose another output file\n");
  EXPECT_EQ(read("form.txt"), "picture:\n|new\n");
}

TEST_F(Commands, AFaultyFileIsStatusOneNamingTheFile) {
  write("bad.txt", "picture:\n|tab\there\n");
  write("short.bsv", whole_screen_image(blank_screen()).substr(0, 2007));
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"compile", path("none.txt")}, path("none.txt") + ": No such file or directory"},
      {{"compile", dir_.native()}, dir_.native() + ": is a directory"},
      {{"compile", path("bad.txt")}, path("bad.txt") + ":2:5: a tab has no fixed width on the screen; use spaces"},
      {{"print", "--utf8", path("short.bsv")},
       path("short.bsv") + ": the programs cannot load this screen image ('vorscreen check " + path("short.bsv") +
           "' tells why)"},
      {{"show", path("none.bsv")}, path("none.bsv") + ": No such file or directory"},
      {{"png", path("short.bsv")},
       path("short.bsv") + ": the programs cannot load this screen image ('vorscreen check " + path("short.bsv") +
           "' tells why)"},
      {{"config", path("none")}, path("none") + ": No such directory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.arguments), kFailure) << c.message;
    EXPECT_EQ(err_.str(), "vorscreen: " + c.message + "\n");
  }
  EXPECT_FALSE(fs::exists(path("bad.bsv"))) << "a failed conversion writes nothing";
}

TEST_F(Commands, CheckReportsEachImageAndFailsForOneTheProgramsCannotLoad) {
  write("good.bsv", whole_screen_image(blank_screen()));
  write("short.bsv", whole_screen_image(blank_screen()).substr(0, 2007));
  EXPECT_EQ(run({"check", path("good.bsv")}), kSuccess);
  EXPECT_NE(out_.str().find("result: the programs load this image"), std::string::npos);
  EXPECT_EQ(run({"check", path("good.bsv"), path("short.bsv"), path("none.bsv")}), kFailure);
  EXPECT_NE(out_.str().find("Bad file mode"), std::string::npos);
  EXPECT_EQ(err_.str(), "vorscreen: " + path("none.bsv") + ": No such file or directory\n");
}

TEST_F(Commands, CheckWarningsHaveAStatusOfTheirOwn) {
  Screen crowded = blank_screen();
  crowded.character(13, 1) = 'X';
  write("EntrFrUK.bsv", whole_screen_image(crowded));
  write("FileHead.bsv", whole_screen_image(blank_screen()));
  write("short.bsv", whole_screen_image(blank_screen()).substr(0, 2007));
  EXPECT_EQ(run({"check", path("FileHead.bsv")}), kSuccess);
  EXPECT_EQ(run({"check", path("EntrFrUK.bsv"), path("FileHead.bsv")}), kWarnings);
  EXPECT_NE(out_.str().find("  warning: row 13 has text in column 1, where vorlinde asks for the file name\n"),
            std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("result: the programs load this image"), std::string::npos);
  EXPECT_EQ(run({"check", path("EntrFrUK.bsv"), path("short.bsv")}), kFailure) << "a failure outweighs a warning";
}

TEST_F(Commands, FromAnsiRefusesTallArtUnlessToldToCutIt) {
  std::string art;
  for (int row = 1; row <= 27; ++row) art += "\x1b[1;32mrow " + std::to_string(row) + "\r\n";
  write("tall.ans", art + "\x1a");
  EXPECT_EQ(run({"from-ansi", path("tall.ans")}), kFailure);
  EXPECT_EQ(err_.str(), "vorscreen: " + path("tall.ans") + ": the art is 27 rows tall and a screen has 25; --cut keeps rows 1 to 25\n");
  EXPECT_FALSE(fs::exists(path("tall.bsv")));

  EXPECT_EQ(run({"from-ansi", "--cut", path("tall.ans")}), kSuccess) << err_.str();
  std::string image = read("tall.bsv");
  ASSERT_EQ(image.size(), 4007u);
  EXPECT_EQ(image.substr(7 + 24 * 160, 12), std::string("r\x0Ao\x0Aw\x0A \x0A" "2\x0A" "5\x0A", 12));
}

TEST_F(Commands, FromAnsiNotesWhatTheArtAsksFor) {
  std::string sauce = "SAUCE00";
  sauce.resize(128, ' ');
  sauce[94] = 1, sauce[95] = 1, sauce[104] = 0, sauce[105] = 1;
  write("ice.ans", "\x1b[5;44mA\x1a" + sauce);
  EXPECT_EQ(run({"from-ansi", path("ice.ans"), "-o", path("blink.bsv")}), kSuccess);
  EXPECT_EQ(err_.str(), "vorscreen: note: " + path("ice.ans") +
                            ": its SAUCE record says SGR 5 means a bright background here; --ice reads it so\n");
  EXPECT_EQ(static_cast<unsigned char>(read("blink.bsv")[8]), 0x97);

  EXPECT_EQ(run({"from-ansi", "--ice", path("ice.ans"), "-o", path("ice.bsv")}), kSuccess);
  EXPECT_EQ(err_.str(), "vorscreen: note: " + path("ice.ans") +
                            ": 1 cells have a bright background, written in its normal shade (the programs show the "
                            "blink bit as blinking)\n");
  EXPECT_EQ(static_cast<unsigned char>(read("ice.bsv")[8]), 0x17);
}

TEST_F(Commands, PrintShowAndDecompileUseTheLoadedScreen) {
  write("form.txt", "Y = yellow on blue\npicture:\n|Hi ☺\ncolours:\n|YY\n");
  ASSERT_EQ(run({"compile", path("form.txt")}), kSuccess);

  EXPECT_EQ(run({"print", "--utf8", path("form.bsv")}), kSuccess);
  EXPECT_EQ(out_.str(), "Hi ☺\n" + std::string(24, '\n'));
  EXPECT_EQ(run({"print", "--ansi", path("form.bsv")}), kSuccess);
  std::string first_row = "\x1b[0;93;44mHi\x1b[0;37;40m ☺\x1b[0m\n";
  EXPECT_EQ(out_.str().substr(0, first_row.size()), first_row);
  EXPECT_EQ(run({"print", "--ansi", "--cp437", path("form.bsv")}), kSuccess);
  first_row = "\x1b[0;1;33;44mHi\x1b[0;37;40m o\x1b[0m\r\n";  // ☺ as the doors send it
  EXPECT_EQ(out_.str().substr(0, first_row.size()), first_row);

  EXPECT_EQ(run({"show", path("form.bsv")}), kSuccess);
  ASSERT_TRUE(shown_);
  EXPECT_EQ(shown_->character(1, 4), 0x01);

  EXPECT_EQ(run({"decompile", path("form.bsv"), "-o", path("again.txt")}), kSuccess);
  EXPECT_EQ(run({"compile", path("again.txt")}), kSuccess);
  EXPECT_EQ(read("again.bsv"), read("form.bsv"));
}

TEST_F(Commands, FromAnsiThenPrintAsAnsFileIsTheSameScreen) {
  write("art.ans", "\x1b[0;1;31;44m\xDB\xDB\x1b[0;5;36m\xB0\xB1\xB2\r\n\x1b[0;30;47mgrey\x1b[0m");
  ASSERT_EQ(run({"from-ansi", path("art.ans")}), kSuccess);
  ASSERT_EQ(run({"print", "--ansi", "--cp437", path("art.bsv")}), kSuccess);
  write("again.ans", out_.str());
  ASSERT_EQ(run({"from-ansi", path("again.ans")}), kSuccess);
  EXPECT_EQ(read("again.bsv"), read("art.bsv"));
}

TEST_F(Commands, PngDrawsThePictureNamedAfterTheImage) {
  write("form.txt", "picture:\n|Hi\n");
  ASSERT_EQ(run({"compile", path("form.txt")}), kSuccess);
  EXPECT_EQ(run({"png", path("form.bsv")}), kSuccess) << err_.str();
  std::optional<e2e::Pixels> picture = e2e::decode_png(read("form.png"));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 640);
  EXPECT_EQ(picture->height, 400);
  EXPECT_EQ(err_.str() + out_.str(), "");

  write("taken.png", "precious");
  EXPECT_EQ(run({"png", path("form.bsv"), "-o", path("taken.png")}), kFailure);
  EXPECT_EQ(read("taken.png"), "precious");
  EXPECT_EQ(run({"png", "-f", path("form.bsv"), "-o", path("taken.png")}), kSuccess);
  EXPECT_EQ(read("taken.png"), read("form.png"));
}

TEST_F(Commands, ConfigWritesTheMarkerAndTheDirectoryAsDosText) {
  fs::create_directories(dir_ / "bbs" / "screens");
  EXPECT_EQ(run({"config", (dir_ / "bbs" / "screens/").native(), "-o", path("GaLmOr.cfg")}), kSuccess) << err_.str();
  std::string text = read("GaLmOr.cfg");
  EXPECT_NE(text.find("\r\n;VORLINDE\r\n" + (dir_ / "bbs" / "screens").native() + "\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find('\n'), text.find('\r') + 1) << "CR LF line ends";

  fs::create_directories(dir_ / "a;b");
  EXPECT_EQ(run({"config", (dir_ / "a;b").native(), "-o", path("bad.cfg")}), kFailure);
  EXPECT_EQ(err_.str(), "vorscreen: " + (dir_ / "a;b").native() +
                            ": the programs cannot use this screen directory: it holds ';', which DOS names cannot "
                            "hold (nor any of \"+,:;<=>[]|)\n");
  EXPECT_FALSE(fs::exists(path("bad.cfg")));
}

// The built tool as a user runs it: status and standard error.
struct Outcome {
  int status;
  std::string output;
};

Outcome run_tool(const std::string& arguments, const std::string& redirections = "2>&1") {
  std::string command = std::string(VORSCREEN_PATH) + " " + arguments + " " + redirections;
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), n);
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(BuiltTool, ExitStatusesAndMessages) {
  EXPECT_EQ(run_tool("--version").output, "vorscreen 1.0\n");
  EXPECT_EQ(run_tool("--version").status, 0);
  Outcome missing = run_tool("check /nonexistent/x.bsv");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output, "vorscreen: /nonexistent/x.bsv: No such file or directory\n");
  EXPECT_EQ(run_tool("print --bogus x.bsv").status, 2);
  EXPECT_EQ(run_tool("show /nonexistent/x.bsv").status, 1);
}

TEST(BuiltTool, AFullOutputIsAFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  Outcome full = run_tool("--help", "2>&1 >/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.output, "vorscreen: standard output could not be written\n");
}

}  // namespace
}  // namespace vorscreen
