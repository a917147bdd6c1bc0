// Whether vorlinde and vorlesk can use a Linux directory, written as the
// screen directory in GaLmOr.cfg: they read it as a DOS path, upper-case it,
// refuse some characters and look every component up ignoring case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorscreen {

// What the programs' file-name rules refuse in the absolute path
// `directory` (no trailing "/"), or nothing when they accept it.
std::optional<std::string> dos_path_problem(std::string_view directory);

// Whether looking each component up ignoring case, as the programs do, leads
// back to `directory` itself (and not to a sibling spelled differently).
std::optional<std::string> case_lookup_problem(const std::filesystem::path& directory);

}  // namespace vorscreen
