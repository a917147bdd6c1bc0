// Making the BBS homes.
#include "tests/support/bbs_home.h"

#include <cstdio>
#include <filesystem>

#include "terminal/ascii_case.h"

namespace e2e {

namespace {

bool is_request_file_name(std::string_view name) { return terminal::ascii_upper_cased(name) == "FILEREQ.BBS"; }

}  // namespace

std::string request_text(std::int64_t n) {
  char line[96];
  std::snprintf(line, sizeof line, "Caller %05lld - FILE%04lld.ZIP -> Part %lld of the weekly upload",
                static_cast<long long>(n % 100000), static_cast<long long>(n % 10000), static_cast<long long>(n));
  return line;
}

std::string vorlinde_configuration(std::string_view screen_directory) {
  return ";VORLINDE\r\n" + std::string(screen_directory) + "\r\n";
}

std::string door32_sys(std::string_view handle, std::string_view real_name, std::string_view alias) {
  std::string file = "2\r\n";
  file.append(handle).append("\r\n115200\r\nTest BBS 1.0\r\n17\r\n");
  file.append(real_name).append("\r\n").append(alias).append("\r\n20\r\n45\r\n1\r\n2\r\n");
  return file;
}

BbsHome::BbsHome() {
  std::filesystem::create_directory(screen_directory());
  write_configuration(vorlinde_configuration(screen_directory()));
}

void BbsHome::write_screen(const std::string& name, const std::string& bytes) const {
  host::testing::write_file(screen_directory() + "/" + name, bytes);
}

void BbsHome::write_configuration(const std::string& bytes) const { host::testing::write_file(*this / "GaLmOr.cfg", bytes); }

void BbsHome::remove_configuration() const { std::filesystem::remove(*this / "GaLmOr.cfg"); }

std::optional<std::string> BbsHome::request_bytes() const {
  if (std::filesystem::exists(request_file())) return host::testing::read_file(request_file());
  for (const auto& entry : std::filesystem::directory_iterator(path())) {
    if (is_request_file_name(entry.path().filename().string())) return host::testing::read_file(entry.path().string());
  }
  return std::nullopt;
}

void BbsHome::write_request_bytes(const std::string& bytes) const { host::testing::write_file(request_file(), bytes); }

void BbsHome::write_requests(const std::vector<std::string>& lines) const {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  write_request_bytes(bytes);
}

std::vector<std::string> BbsHome::environment() const {
  std::vector<std::string> environment = default_environment();
  set_variable(environment, "RA", path());
  return environment;
}

ProgramRun BbsHome::run(const char* program, std::vector<std::string> arguments) const {
  ProgramRun run;
  run.program = program;
  run.arguments = std::move(arguments);
  run.environment = environment();
  return run;
}

}  // namespace e2e
