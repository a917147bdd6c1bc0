// The facts of DOS text files that every reader and writer of the doors'
// files shares: the console's files, the request line, the drop files and
// vordesk's reading and rewriting of the request file.
#pragma once

#include <optional>

namespace console {

// Ctrl-Z: reading stops at it (it stays unread), and an append writes over
// the first one it finds in the append window.
constexpr char kEndOfData = 26;

// How many bytes back from the end an append looks for a Ctrl-Z to write
// over; without one there it writes at the end.
constexpr int kAppendWindow = 128;

// A line ends at a CR, unless the byte before it in the same line is a line
// feed: then the CR is data, as a line feed alone is. A line feed right after
// the CR that ends a line belongs to that line's end; any other byte starts
// the next line.
constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

// Whether a CR ends its line; `before` is the line's byte before it (a NUL
// too), none at the line's start.
constexpr bool carriage_return_ends_line(std::optional<char> before) { return before != kLineFeed; }

// Whether `byte`, right after the CR that ended a line, is the rest of its
// line end.
constexpr bool completes_line_end(char byte) { return byte == kLineFeed; }

}  // namespace console
