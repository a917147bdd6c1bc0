// The BBS home, its header image and its request files for the list tests.
#include "tests/list_fixtures.h"

#include <filesystem>
#include <stdexcept>

namespace e2e::fixtures {

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr std::size_t kImageHeaderSize = 7;
constexpr int kListForeground = 7;

std::uint8_t attribute(int foreground, int background) {
  return static_cast<std::uint8_t>(background * 16 + foreground);
}

std::uint8_t row_attribute(int row) {
  if (row <= kHeaderTextRows) return attribute(kHeaderForeground, kHeaderBackground);
  if (row == kRows) return attribute(kFooterForeground, kFooterBackground);
  return attribute(kListForeground, 0);
}

std::string lower_cased(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::string header_row(int row) {
  if (row <= kHeaderTextRows) return " Request header row " + std::to_string(row);
  if (row == kRows) return " Header footer row 25";
  return "";
}

std::vector<std::string> header_screen() {
  std::vector<std::string> rows;
  for (int row = 1; row <= kRows; ++row) rows.push_back(header_row(row));
  return rows;
}

std::string header_image() {
  // Identification byte, segment 0xB800, offset 0, 4000 data bytes.
  std::string image = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\xA0', '\x0F'};
  for (int row = 1; row <= kRows; ++row) {
    std::string text = header_row(row);
    text.resize(kColumns, ' ');
    for (char character : text) {
      image += character;
      image += static_cast<char>(row_attribute(row));
    }
  }
  if (image.size() != kImageHeaderSize + kRows * kColumns * 2) throw std::logic_error("header image size");
  return image;
}

std::string configuration_naming(std::string_view screen_directory) {
  return "; written by the list tests\r\n;VORLINDE\r\n" + std::string(screen_directory) + "\r\n";
}

BbsHome::BbsHome() {
  std::filesystem::create_directory(screen_directory());
  host::testing::write_file(screen_directory() + "/FileHead.bsv", header_image());
  write_configuration(configuration_naming(screen_directory()));
}

void BbsHome::write_configuration(const std::string& bytes) const {
  host::testing::write_file(directory_ / "GaLmOr.cfg", bytes);
}

void BbsHome::remove_configuration() const { std::filesystem::remove(directory_ / "GaLmOr.cfg"); }

void BbsHome::write_requests(const std::vector<std::string>& lines) const {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  write_request_bytes(bytes);
}

void BbsHome::write_request_bytes(const std::string& bytes) const {
  host::testing::write_file(directory_ / "FILEREQ.BBS", bytes);
}

std::optional<std::string> BbsHome::request_file() const {
  for (const auto& entry : std::filesystem::directory_iterator(path())) {
    if (lower_cased(entry.path().filename().string()) == "filereq.bbs") {
      return host::testing::read_file(entry.path().string());
    }
  }
  return std::nullopt;
}

ProgramRun run_in(const BbsHome& home, const char* program, std::string language) {
  ProgramRun run;
  run.program = program;
  run.arguments = {std::move(language)};
  set_variable(run.environment, "RA", home.path());
  return run;
}

}  // namespace e2e::fixtures
