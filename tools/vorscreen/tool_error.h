// The failures inside vorscreen, each a message for the user; the command
// layer puts the program name and the file name in front of it.
#pragma once

#include <stdexcept>
#include <string>

namespace vorscreen {

class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A fault at a place in a text the user wrote (lines and columns from 1).
class SourceError : public ToolError {
 public:
  SourceError(int line_, int column_, const std::string& message) : ToolError(message), line(line_), column(column_) {}
  int line;
  int column;
};

// A fault in how vorscreen was called: reported with a pointer to --help,
// exit status 2.
class UsageError : public ToolError {
 public:
  using ToolError::ToolError;
};

}  // namespace vorscreen
