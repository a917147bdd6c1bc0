// Making and removing the benchmarks' BBS homes.
#include "bench/bbs_home.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace bench {

namespace {

std::string temporary_root() {
  const char* root = std::getenv("TMPDIR");
  return root != nullptr && *root != '\0' ? root : "/tmp";
}

}  // namespace

std::string request_text(std::int64_t n) {
  char line[96];
  std::snprintf(line, sizeof line, "Caller %05lld - FILE%04lld.ZIP -> Part %lld of the weekly upload",
                static_cast<long long>(n % 100000), static_cast<long long>(n % 10000), static_cast<long long>(n));
  return line;
}

BbsHome::BbsHome() {
  // No dot and no mixed-case twin: a name the programs can reach as a DOS path.
  std::string pattern = temporary_root() + "/vorbench-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a directory under " + temporary_root());
  path_ = pattern;
  std::filesystem::copy_file(std::string(DEMO_BBS_DIR) + "/GaLmOr.cfg", path_ + "/GaLmOr.cfg");
}

BbsHome::~BbsHome() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void BbsHome::write_requests(std::int64_t count) const {
  std::ofstream out(request_file(), std::ios::binary | std::ios::trunc);
  std::string block;
  for (std::int64_t n = 1; n <= count; ++n) {
    block += request_text(n);
    block += "\r\n";
    if (block.size() > (1 << 20)) {
      out << block;
      block.clear();
    }
  }
  out << block;
  if (!out) throw std::runtime_error("cannot write " + request_file());
}

void BbsHome::write_sparse_requests(std::int64_t size) const {
  // Request lines at the end, where the append looks; a hole before them.
  constexpr std::int64_t kTail = 4096;
  std::string lines;
  for (std::int64_t n = 1; static_cast<std::int64_t>(lines.size()) < std::min(size, kTail); ++n) {
    lines += request_text(n) + "\r\n";
  }
  std::string tail = lines.substr(lines.size() - static_cast<std::size_t>(std::min(size, kTail)));
  int fd = ::open(request_file().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + request_file());
  bool written = pwrite(fd, tail.data(), tail.size(), size - static_cast<std::int64_t>(tail.size())) ==
                 static_cast<ssize_t>(tail.size());
  ::close(fd);
  if (!written) throw std::runtime_error("cannot write " + request_file());
}

std::int64_t BbsHome::request_file_size() const {
  return static_cast<std::int64_t>(std::filesystem::file_size(request_file()));
}

void BbsHome::truncate_requests(std::int64_t size) const {
  if (::truncate(request_file().c_str(), size) != 0) throw std::runtime_error("cannot resize " + request_file());
}

std::vector<std::string> BbsHome::environment() const {
  return {"TERM=xterm-256color", "LANG=C.UTF-8", "RA=" + path_};
}

}  // namespace bench
