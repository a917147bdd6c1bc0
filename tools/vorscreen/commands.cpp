// The commands of vorscreen, one function each, chosen from a table.
#include "tools/vorscreen/commands.h"

#include <filesystem>
#include <optional>

#include "tools/vorscreen/ansi_art.h"
#include "tools/vorscreen/command_line.h"
#include "tools/vorscreen/command_table.h"
#include "tools/vorscreen/config_file.h"
#include "tools/vorscreen/dos_path.h"
#include "tools/vorscreen/file_io.h"
#include "tools/vorscreen/help_text.h"
#include "tools/vorscreen/image_check.h"
#include "tools/vorscreen/image_file.h"
#include "tools/vorscreen/png_picture.h"
#include "tools/vorscreen/sauce.h"
#include "tools/vorscreen/screen_printer.h"
#include "tools/vorscreen/screen_source.h"
#include "tools/vorscreen/source_writer.h"
#include "tools/vorscreen/tool_error.h"

namespace vorscreen {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kProgram = "vorscreen: ";

OutputRules output_rules(const Invocation& invocation, const fs::path& input) {
  return OutputRules{invocation.has("force"), &input};
}

fs::path output_path(const Invocation& invocation, const fs::path& input, std::string_view extension) {
  if (auto given = invocation.value("output")) return *given;
  return fs::path(input).replace_extension(extension);
}

// The screen the programs show from an image, drawn on a cleared screen;
// an image they cannot load is an error.
Screen loaded_screen(const fs::path& path) {
  std::string file = read_input_file(path);
  Placement placement = place_image(file, blank_screen());
  if (!placement.complete) {
    throw ToolError(path.native() + ": the programs cannot load this screen image ('vorscreen check " + path.native() +
                    "' tells why)");
  }
  return placement.screen;
}

int compile_command(const Invocation& invocation, ToolIo&) {
  fs::path input = invocation.operands[0];
  std::string source = read_input_file(input);
  Screen screen;
  try {
    screen = compile_source(source);
  } catch (const SourceError& error) {
    std::string place = error.line > 0 ? ":" + std::to_string(error.line) + ":" + std::to_string(error.column) : "";
    throw ToolError(input.native() + place + ": " + error.what());
  }
  write_output_file(output_path(invocation, input, ".bsv"), whole_screen_image(screen), output_rules(invocation, input));
  return kSuccess;
}

int decompile_command(const Invocation& invocation, ToolIo&) {
  fs::path input = invocation.operands[0];
  Screen screen = loaded_screen(input);
  std::string source;
  try {
    source = write_source(screen, input.filename().native());
  } catch (const ToolError& error) {
    throw ToolError(input.native() + ": " + error.what());
  }
  write_output_file(output_path(invocation, input, ".txt"), source, output_rules(invocation, input));
  return kSuccess;
}

int from_ansi_command(const Invocation& invocation, ToolIo& io) {
  fs::path input = invocation.operands[0];
  std::string file = read_input_file(input);
  AnsiOptions options;
  options.sgr5 = invocation.has("ice") ? BlinkMeaning::BrightBackground : BlinkMeaning::Blink;
  AnsiArt art = convert_ansi(art_bytes(file), options);
  if (art.height > kRows && !invocation.has("cut")) {
    throw ToolError(input.native() + ": the art is " + std::to_string(art.height) +
                    " rows tall and a screen has 25; --cut keeps rows 1 to 25");
  }
  std::optional<SauceRecord> sauce = find_sauce(file);
  if (sauce && sauce->ice_colours && !invocation.has("ice")) {
    io.err << kProgram << "note: " << input.native()
           << ": its SAUCE record says SGR 5 means a bright background here; --ice reads it so\n";
  }
  if (art.dimmed_cells > 0) {
    io.err << kProgram << "note: " << input.native() << ": " << art.dimmed_cells
           << " cells have a bright background, written in its normal shade (the programs show the blink bit as"
              " blinking)\n";
  }
  write_output_file(output_path(invocation, input, ".bsv"), whole_screen_image(art.screen), output_rules(invocation, input));
  return kSuccess;
}

int show_command(const Invocation& invocation, ToolIo& io) { return io.show(loaded_screen(invocation.operands[0]), io.err); }

int print_command(const Invocation& invocation, ToolIo& io) {
  bool ansi = invocation.has("ansi");
  if (ansi == invocation.has("utf8")) throw UsageError("print wants one of --ansi and --utf8");
  if (invocation.has("cp437") && !ansi) throw UsageError("--cp437 goes with --ansi only");
  Screen screen = loaded_screen(invocation.operands[0]);
  io.out << (ansi ? screen_as_ansi(screen, invocation.has("cp437") ? terminal::Encoding::Cp437 : terminal::Encoding::Utf8)
                  : screen_as_text(screen));
  return kSuccess;
}

int png_command(const Invocation& invocation, ToolIo&) {
  fs::path input = invocation.operands[0];
  std::string picture = png_picture(loaded_screen(input));
  write_output_file(output_path(invocation, input, ".png"), picture, output_rules(invocation, input));
  return kSuccess;
}

// A failure for any image outweighs warnings for others.
int check_command(const Invocation& invocation, ToolIo& io) {
  bool failed = false;
  bool warned = false;
  for (const std::string& name : invocation.operands) {
    try {
      CheckReport report = check_image(name, read_input_file(name));
      io.out << report.text;
      failed = failed || !report.loads;
      warned = warned || report.warned;
    } catch (const ToolError& error) {
      io.err << kProgram << error.what() << "\n";
      failed = true;
    }
  }
  return failed ? kFailure : warned ? kWarnings : kSuccess;
}

int config_command(const Invocation& invocation, ToolIo&) {
  fs::path given = invocation.operands[0];
  std::error_code error;
  if (!fs::is_directory(given, error)) {
    throw ToolError(given.native() + ": " + (fs::exists(given, error) ? "is not a directory" : "No such directory"));
  }
  std::string directory = fs::absolute(given).lexically_normal().native();
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  std::optional<std::string> problem = dos_path_problem(directory);
  if (!problem) problem = case_lookup_problem(directory);
  if (problem) throw ToolError(directory + ": the programs cannot use this screen directory: " + *problem);
  fs::path output = invocation.value("output").value_or("GaLmOr.cfg");
  write_output_file(output, config_text(directory), OutputRules{invocation.has("force"), nullptr});
  return kSuccess;
}

}  // namespace

const std::vector<Command>& command_table() {
  static const std::vector<Command> table = {
      {"compile", {"output", "force"}, "source file", false, compile_command,
       "  compile SOURCE [-o IMAGE]    turn a screen source (UTF-8 text: a picture and a\n"
       "                               colour map, see docs/screen-source.md) into an image\n"},
      {"decompile", {"output", "force"}, "screen image", false, decompile_command,
       "  decompile IMAGE [-o SOURCE]  turn an image back into a screen source\n"},
      {"from-ansi", {"output", "force", "ice", "cut"}, "art file", false, from_ansi_command,
       "  from-ansi ART [-o IMAGE]     turn ANSI art (code page 437 with colour and cursor\n"
       "                               sequences, as .ANS files hold it) into an image\n"
       "      --ice                    SGR 5 in the art means a bright background, not\n"
       "                               blinking (the background is written in its normal\n"
       "                               shade: the programs show the blink bit as blinking)\n"
       "      --cut                    keep rows 1 to 25 of art that is taller than a screen\n"
       "                               (without it, such art is refused)\n"},
      {"show", {}, "screen image", false, show_command,
       "  show IMAGE                   show the image on the terminal until a key is pressed\n"},
      {"print", {"ansi", "utf8", "cp437"}, "screen image", false, print_command,
       "  print IMAGE --ansi|--utf8    write the image to standard output: --ansi with its\n"
       "                               colours, --utf8 as plain text\n"
       "      --cp437                  with --ansi: code page 437 bytes, an .ANS file, in\n"
       "                               place of UTF-8 glyphs\n"},
      {"png", {"output", "force"}, "screen image", false, png_command,
       "  png IMAGE [-o PICTURE]       draw the image as a PC shows it (VGA font and\n"
       "                               colours, blinking text lit) into a PNG picture\n"},
      {"check", {}, "screen image", true, check_command,
       "  check IMAGE...               check the header and the length, say what the\n"
       "                               programs will show and where they fail, and warn\n"
       "                               of text on the rows they print on\n"},
      {"config", {"output", "force"}, "screen directory", false, config_command,
       "  config DIRECTORY [-o FILE]   write a GaLmOr.cfg (the default FILE) that names\n"
       "                               DIRECTORY as the screen directory, after checking that\n"
       "                               the programs can read it as a DOS path\n"},
  };
  return table;
}

const Command* find_command(std::string_view name) {
  for (const Command& command : command_table()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

namespace {

std::string help_text() {
  std::string text(kHelpHead);
  for (const Command& command : command_table()) text += command.help;
  return text + std::string(kHelpTail);
}

int run(const std::vector<std::string>& arguments, ToolIo& io) {
  Invocation invocation = parse_command_line(arguments);
  if (invocation.has("help")) {
    io.out << help_text();
    return kSuccess;
  }
  if (invocation.has("version")) {
    io.out << kVersionText;
    return kSuccess;
  }
  if (invocation.command.empty()) throw UsageError("no command given");
  const Command& command = *find_command(invocation.command);
  if (invocation.operands.empty()) {
    throw UsageError(std::string(command.name) + ": the " + std::string(command.operand) + " is missing");
  }
  if (!command.several && invocation.operands.size() > 1) {
    throw UsageError(std::string(command.name) + " takes one " + std::string(command.operand) + ", not " +
                     std::to_string(invocation.operands.size()));
  }
  return command.run(invocation, io);
}

}  // namespace

int run_vorscreen(const std::vector<std::string>& arguments, ToolIo& io) {
  try {
    return run(arguments, io);
  } catch (const UsageError& error) {
    io.err << kProgram << error.what() << "\nTry 'vorscreen --help' for more information.\n";
    return kUsageFailure;
  } catch (const ToolError& error) {
    io.err << kProgram << error.what() << "\n";
    return kFailure;
  } catch (const std::exception& error) {
    io.err << kProgram << error.what() << "\n";
    return kFailure;
  }
}

}  // namespace vorscreen
