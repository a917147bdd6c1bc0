// The yardstick for the terminal byte counts: draws the same cell grids as
// the programs show (same CP437 glyphs in UTF-8, same colours, same cursor)
// through ncursesw as xterm-256color on a pseudo-terminal of 80 x 25, and
// counts the bytes ncurses writes: first its start-up (newterm, colours),
// then each grid's refresh, the cursor's visibility change included.
// With --cp437 it draws them as TERM=ansi in the C locale instead: the CP437
// bytes themselves (use_legacy_coding), 8 colours with bold for bright, as
// a BBS client is sent them.
//
//   ncurses_reference [--default-background] [--cp437] GRIDS [BYTES]
//
// prints "startup <n>" and one "grid <i> <n>" line per grid of GRIDS (see
// bench/grid_file.h), and "setup <n>": how many of the first grid's bytes
// come before its clear-screen sequence, the terminal set-up ncurses sends
// at its first refresh. BYTES, when given, receives every byte written, in
// order.
//
// ncurses gets its best chance: insert/delete line allowed (idlok), and the
// window background set to the most common blank of the first grid, so that
// its clears and erases already give most blanks their colour. With
// --default-background the window keeps the terminal's default background
// instead; ncurses then resets its colours after each refresh more cheaply,
// which is shorter for small changes. The bench runs both and takes the
// smaller count.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/grid_file.h"
#include "terminal/cp437.h"
#include "terminal/pc_colours.h"
#include "terminal/render_glyphs.h"

namespace {

// Written straight after each refresh; ncurses never writes an APC string,
// so what comes before it is exactly what ncurses wrote.
constexpr std::string_view kSyncMark = "\x1b_vor-bench-sync\x1b\\";

// Set once at start: the CP437 run's 8 colours take bold for bright.
bool g_cp437 = false;

short ansi_foreground(int pc) { return static_cast<short>(terminal::ansi_from_pc(g_cp437 ? pc & 7 : pc)); }
short ansi_background(int pc) { return static_cast<short>(terminal::ansi_from_pc(pc & 7)); }
// One colour pair for each PC foreground and background; with 8 colours
// (ansi: 64 pairs) one for each of the 8 foregrounds, pair 0 black on black.
short pair_of(std::uint8_t attribute) {
  int background = terminal::attribute_background(attribute);
  int foreground = terminal::attribute_foreground(attribute);
  if (g_cp437) return static_cast<short>(background * 8 + (foreground & 7));
  return static_cast<short>(1 + background * 16 + foreground);
}

// Reads the terminal side in a thread of its own, so that ncurses never
// blocks on a full pseudo-terminal, and hands out what arrived up to each
// sync mark.
class TerminalSide {
 public:
  TerminalSide(int master, int slave) : master_(master), slave_(slave) {
    if (pipe(stop_) != 0) throw std::runtime_error("pipe failed");
    reader_ = std::thread([this] { read_all(); });
  }
  ~TerminalSide() {
    [[maybe_unused]] ssize_t ignored = write(stop_[1], "", 1);
    reader_.join();
    close(stop_[0]);
    close(stop_[1]);
  }
  TerminalSide(const TerminalSide&) = delete;
  TerminalSide& operator=(const TerminalSide&) = delete;

  // Everything written to the terminal since the last call.
  std::string take() {
    std::string mark(kSyncMark);
    write_all(mark);
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [&] { return received_.find(mark) != std::string::npos || ended_; });
    std::size_t at = received_.find(mark);
    if (at == std::string::npos) throw std::runtime_error("the terminal closed before the sync mark came back");
    std::string taken = received_.substr(0, at);
    received_.erase(0, at + mark.size());
    return taken;
  }

 private:
  void write_all(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t written = write(slave_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) throw std::runtime_error("cannot write to the terminal");
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  // Until the terminal closes or the destructor says stop.
  void read_all() {
    char buffer[8192];
    for (;;) {
      pollfd fds[2] = {{master_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (fds[1].revents != 0) break;
      ssize_t count = read(master_, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;  // every copy of the slave is closed
      std::lock_guard lock(mutex_);
      received_.append(buffer, static_cast<std::size_t>(count));
      arrived_.notify_all();
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    arrived_.notify_all();
  }

  int master_;
  int slave_;
  int stop_[2] = {-1, -1};
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string received_;
  bool ended_ = false;
  std::thread reader_;
};

// The attribute whose blank cells are the most common in `grid`.
std::uint8_t commonest_blank(const terminal::Frame& grid) {
  std::array<int, 8> counts{};
  for (int i = 0; i < terminal::kRows * terminal::kColumns; ++i) {
    std::uint8_t character = grid.cells[static_cast<std::size_t>(2 * i)];
    if (character == ' ' || character == 0) ++counts[terminal::attribute_background(grid.cells[static_cast<std::size_t>(2 * i + 1)])];
  }
  int background = 0;
  for (int b = 1; b < 8; ++b) {
    if (counts[static_cast<std::size_t>(b)] > counts[static_cast<std::size_t>(background)]) background = b;
  }
  return terminal::make_attribute(7, background, false);
}

cchar_t cell_of(std::uint8_t character, std::uint8_t attribute) {
  wchar_t text[2] = {static_cast<wchar_t>(terminal::cp437_glyph(character)), 0};
  attr_t attributes = terminal::attribute_blinks(attribute) ? A_BLINK : A_NORMAL;
  if (g_cp437 && terminal::is_bright(terminal::attribute_foreground(attribute))) attributes |= A_BOLD;
  cchar_t cell{};
  setcchar(&cell, text, attributes, pair_of(attribute), nullptr);
  return cell;
}

// A CP437 byte as ncurses is to send it: itself, with its colours.
chtype narrow_cell_of(std::uint8_t character, std::uint8_t attribute) {
  chtype cell = terminal::cp437_stand_in(character) | COLOR_PAIR(pair_of(attribute));
  if (terminal::attribute_blinks(attribute)) cell |= A_BLINK;
  if (terminal::is_bright(terminal::attribute_foreground(attribute))) cell |= A_BOLD;
  return cell;
}

void draw_grid(const terminal::Frame& grid) {
  for (int row = 1; row <= terminal::kRows && g_cp437; ++row) {
    std::array<chtype, terminal::kColumns + 1> cells{};
    for (int column = 1; column <= terminal::kColumns; ++column) {
      cells[static_cast<std::size_t>(column - 1)] =
          narrow_cell_of(grid.character(row, column), grid.attribute(row, column));
    }
    mvaddchnstr(row - 1, 0, cells.data(), terminal::kColumns);
  }
  for (int row = 1; row <= terminal::kRows && !g_cp437; ++row) {
    std::array<cchar_t, terminal::kColumns + 1> cells{};
    for (int column = 1; column <= terminal::kColumns; ++column) {
      cells[static_cast<std::size_t>(column - 1)] = cell_of(grid.character(row, column), grid.attribute(row, column));
    }
    // Placed as they are: no wrapping, no scrolling, the cursor stays.
    mvadd_wchnstr(row - 1, 0, cells.data(), terminal::kColumns);
  }
  curs_set(grid.cursor_visible ? 1 : 0);
  move(grid.cursor_row - 1, grid.cursor_column - 1);
  refresh();
}

int run(const std::string& grids_path, const char* bytes_path, bool default_background) {
  std::vector<terminal::Frame> grids = bench::read_grids(grids_path);
  if (grids.empty()) throw std::runtime_error(grids_path + " holds no grid");
  const char* term = g_cp437 ? "ansi" : "xterm-256color";
  if (g_cp437) {
    std::setlocale(LC_ALL, "C");
  } else if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr || std::string(nl_langinfo(CODESET)) != "UTF-8") {
    throw std::runtime_error("no UTF-8 locale (C.UTF-8)");
  }
  setenv("TERM", term, 1);
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);

  int master = -1;
  int slave = -1;
  termios settings{};
  cfmakeraw(&settings);  // bytes reach the counter as ncurses wrote them
  cfsetspeed(&settings, B38400);
  winsize size{};
  size.ws_row = terminal::kRows;
  size.ws_col = terminal::kColumns;
  if (openpty(&master, &slave, nullptr, &settings, &size) != 0) throw std::runtime_error("openpty failed");
  FILE* output = fdopen(slave, "w");
  FILE* input = fdopen(dup(slave), "r");
  std::string all;
  {
    TerminalSide terminal(master, slave);
    SCREEN* screen = newterm(term, output, input);
    if (screen == nullptr) throw std::runtime_error(std::string("newterm failed for ") + term);
    set_term(screen);
    if (g_cp437) use_legacy_coding(2);  // bytes 128..255 are glyphs, sent as they are
    raw();
    noecho();
    nonl();
    typeahead(-1);
    idlok(stdscr, TRUE);
    start_color();
    if (g_cp437) assume_default_colors(0, 0);
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < 16; ++foreground) {
        std::uint8_t attribute = terminal::make_attribute(foreground, background, false);
        init_pair(pair_of(attribute), ansi_foreground(foreground), ansi_background(background));
      }
    }
    if (!default_background) {
      cchar_t background = cell_of(' ', commonest_blank(grids.front()));
      wbkgrndset(stdscr, &background);
    }
    std::string startup = terminal.take();
    std::cout << "startup " << startup.size() << "\n";
    all += startup;
    for (std::size_t i = 0; i < grids.size(); ++i) {
      draw_grid(grids[i]);
      std::string bytes = terminal.take();
      std::cout << "grid " << i + 1 << " " << bytes.size() << "\n";
      if (i == 0) {
        const char* clear = tigetstr("clear");
        std::size_t at = clear != nullptr && clear != reinterpret_cast<char*>(-1) ? bytes.find(clear) : std::string::npos;
        std::cout << "setup " << (at == std::string::npos ? 0 : at) << "\n";
      }
      all += bytes;
    }
    endwin();
    delscreen(screen);
    std::fclose(output);
    std::fclose(input);
  }
  close(master);
  if (bytes_path != nullptr) {
    std::ofstream out(bytes_path, std::ios::binary | std::ios::trunc);
    out << all;
    if (!out) throw std::runtime_error(std::string("cannot write ") + bytes_path);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  bool default_background = false;
  for (; first < argc && std::string(argv[first]).starts_with("--"); ++first) {
    std::string option = argv[first];
    if (option == "--default-background") default_background = true;
    if (option == "--cp437") g_cp437 = true;
  }
  if (argc - first < 1 || argc - first > 2) {
    std::cerr << "usage: ncurses_reference [--default-background] [--cp437] GRIDS [BYTES]\n";
    return 2;
  }
  try {
    return run(argv[first], argc - first == 2 ? argv[first + 1] : nullptr, default_background);
  } catch (const std::exception& error) {
    std::cerr << "ncurses_reference: " << error.what() << "\n";
    return 1;
  }
}
