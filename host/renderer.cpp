// Placeholder renderer: redraws every cell; to be replaced by the diffing one.
#include "host/renderer.h"

namespace host {

Renderer::Renderer(TerminalProfile profile) : profile_(profile) {}

std::string Renderer::start() { return "\x1b[?7l\x1b[?25l"; }

void Renderer::render(const Frame& frame, std::string& out) {
  out += "\x1b[H";
  for (int row = 1; row <= kRows; ++row) {
    out += "\x1b[" + std::to_string(row) + ";1H";
    for (int column = 1; column <= kColumns; ++column) {
      unsigned char c = frame.character(row, column);
      out += (c < 32 || c == 127) ? '.' : static_cast<char>(c);
    }
  }
  out += "\x1b[" + std::to_string(frame.cursor_row) + ";" + std::to_string(frame.cursor_column) + "H";
  out += frame.cursor_visible ? "\x1b[?25h" : "\x1b[?25l";
  shown_ = frame;
}

void Renderer::invalidate() { shown_.reset(); }

std::string Renderer::finish() { return "\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h"; }

}  // namespace host
