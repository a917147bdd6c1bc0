// Reading the input file and writing a result file without losing anything:
// an existing file is only replaced when asked, the input is never replaced,
// and a file is either written whole or left as it was.
#pragma once

#include <filesystem>
#include <string_view>

namespace vorscreen {

struct OutputRules {
  bool replace_existing = false;                   // --force
  const std::filesystem::path* input = nullptr;    // the file the output is made from
};

// Writes `bytes` to `path`. Throws ToolError with a message that names the file.
void write_output_file(const std::filesystem::path& path, std::string_view bytes, const OutputRules& rules);

// The whole file. Throws ToolError naming the file and what is wrong.
std::string read_input_file(const std::filesystem::path& path);

}  // namespace vorscreen
