// The keyboard services: read_line's loop over the edit line and its place
// on the screen, poll_key's texts, and the pause on the timer tick.
#include "console/keyboard.h"

#include <algorithm>

#include "console/key_buffer.h"
#include "console/known_keys.h"
#include "console/line_editor.h"
#include "console/line_editor_screen.h"
#include "console/screen.h"
#include "console/termination.h"

namespace console {

namespace {

// ---- read_line

// Shows the cursor in the shape of the mode, waits for the next key event
// and hides the cursor again. Input that has run out is error 62.
terminal::KeyEvent await_key(Console& console, bool insert, const Where& where) {
  terminal::Frame& memory = console.screen.memory;
  memory.cursor_visible = true;
  memory.cursor_shape = insert ? terminal::CursorShape::HalfBlock : terminal::CursorShape::Underline;
  std::optional<terminal::KeyEvent> key = wait_for_key(console);
  memory.cursor_visible = false;
  if (!key) {
    console.keyboard.ended_the_run = true;
    fatal_error(console, kInputPastEndOfFile, where);
  }
  return *key;
}

EditAction action_of(const Console& console, terminal::KeyEvent key) {
  // Redirected input: a line-feed byte (of a CR LF line end) is no key.
  if (!console.input_is_console && key == terminal::KeyEvent{10, 0}) return EditAction::Drop;
  return edit_action(key);
}

// The key group: the typed character `first` and those that are already
// waiting behind it, up to 16.
std::string gather_key_group(Console& console, terminal::KeyEvent first) {
  std::string group(1, static_cast<char>(first.character));
  while (group.size() < kLargestKeyGroup && key_waiting(console) &&
         action_of(console, console.keyboard.waiting.front()) == EditAction::Store) {
    group += static_cast<char>(take_key(console)->character);
  }
  return group;
}

struct LineEditor {
  Console& console;
  EditLine line;
  EditLineLayout layout;
  TextEcho echo = {};  // what a text-only terminal shows of the line
};

void show(LineEditor& editor, const EditResult& result) {
  if (result.beep) beep(editor.console);
  show_edit_line(editor.console.screen, editor.layout, editor.line, result.changed_from);
  editor.console.output->show_edit_line(editor.console, editor.echo, editor.line);
}

// Enter: the next output starts on the row below the cursor position's cell.
std::string finish_line(LineEditor& editor) {
  place_cursor(editor.console.screen, editor.layout, editor.line.cursor);
  new_line(editor.console.screen);
  editor.console.output->enter_edit_line(editor.console, editor.line);
  return std::move(editor.line.text);
}

// Ctrl+C or Ctrl+Break: "*Break*" follows the whole line.
[[noreturn]] void break_off(LineEditor& editor) {
  place_cursor(editor.console.screen, editor.layout, editor.line.text.size());
  EditLine at_end = editor.line;
  at_end.cursor = at_end.text.size();
  editor.console.output->show_edit_line(editor.console, editor.echo, at_end);
  stop_on_break(editor.console);
}

// ---- poll_key

// The text of a key event; empty for those poll_key drops.
std::string key_text(terminal::KeyEvent key) {
  if (is_glyph_without_key_text(key)) return {};
  if (key.character != 0) {
    if (is_dropped_character(key.character)) return {};
    return std::string(1, static_cast<char>(key.character));
  }
  if (!is_known_extended_key(key.scan)) return {};
  return std::string{'\0', static_cast<char>(key.scan)};
}

// ---- pause

// One tick is 65536/1193182 s; in nanoseconds a whole part and a remainder,
// so that the longest countdown cannot overflow.
constexpr std::int64_t kTickNumerator = 65536LL * 1'000'000'000LL;
constexpr std::int64_t kTickDenominator = 1193182;
constexpr std::int32_t kLongestTimedPause = 131071;

}  // namespace

std::string read_line(Console& console, std::string_view prompt, Where where) {
  put_text(console, prompt);
  LineEditor editor{console, {}, start_edit_line(console.screen)};
  for (;;) {
    terminal::KeyEvent key = await_key(console, editor.line.insert, where);
    EditAction action = action_of(console, key);
    if (action == EditAction::Store) {
      show(editor, store_characters(editor.line, gather_key_group(console, key)));
      continue;
    }
    if (action == EditAction::Break) break_off(editor);
    show(editor, apply_edit(editor.line, action));
    if (action == EditAction::Enter) return finish_line(editor);
  }
}

bool fits_line_as_typed(std::string_view text) {
  if (text.size() > kLongestEditLine) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    auto code = static_cast<std::uint8_t>(c);
    return !is_control_code(code) && edit_action(terminal::KeyEvent{code, 0}) == EditAction::Store;
  });
}

void show_given_line(Console& console, std::string_view prompt, std::string_view text, Where where) {
  if (!fits_line_as_typed(text)) fatal_error(console, kIllegalFunctionCall, where);
  put_text(console, prompt);
  LineEditor editor{console, {}, start_edit_line(console.screen)};
  show(editor, store_characters(editor.line, text));
  finish_line(editor);
}

std::string poll_key(Console& console, Where) {
  if (!key_waiting(console)) {
    if (console.keyboard.exhausted) {
      console.keyboard.ended_the_run = true;
      end_program(console);
    }
    return {};
  }
  terminal::KeyEvent key = *take_key(console);
  if (key == terminal::kCtrlBreak) {
    // Dropped, with one more look for a key behind it.
    if (!key_waiting(console)) return {};
    key = *take_key(console);
  }
  return key_text(key);
}

std::optional<std::uint32_t> pause_ticks(std::int32_t seconds) {
  if (seconds <= 0 || seconds > kLongestTimedPause) return std::nullopt;
  // 18.2 ticks a second, rounded to the nearest tick: n / 5 adds the 0.2 of
  // each second, and the 0.6 or 0.8 left over when n % 5 is 3 or 4 rounds
  // up to one tick more.
  auto n = static_cast<std::uint32_t>(seconds);
  std::uint32_t r = n / 5 + (n % 5 == 3 || n % 5 == 4 ? 1 : 0);
  return 18 * n + r;
}

terminal::Clock::duration tick_time(std::uint32_t ticks) {
  std::int64_t whole = kTickNumerator / kTickDenominator;
  std::int64_t remainder = kTickNumerator % kTickDenominator;
  std::int64_t t = ticks;
  std::chrono::nanoseconds time(t * whole + t * remainder / kTickDenominator);
  return std::chrono::duration_cast<terminal::Clock::duration>(time);
}

void pause(Console& console, std::int32_t seconds, Where) {
  // Keys typed before the pause began do not end it.
  collect_ready_input(console);
  std::optional<terminal::TimePoint> deadline;
  if (auto ticks = pause_ticks(seconds)) deadline = console.host.now() + tick_time(*ticks);
  // A key, a Ctrl+Break or the end of input ends it early; all stay noted.
  while (!wait_for_activity(console, deadline)) {
    if (deadline && console.host.now() >= *deadline) return;
  }
}

}  // namespace console
