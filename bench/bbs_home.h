// A BBS home for one benchmark: a fresh directory with the demo BBS's
// GaLmOr.cfg (whose screen directory is the demo's) and a request file made
// to measure. Removed again when the benchmark is done.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

class BbsHome {
 public:
  // Throws std::runtime_error when the directory or the configuration cannot be made.
  BbsHome();
  ~BbsHome();
  BbsHome(const BbsHome&) = delete;
  BbsHome& operator=(const BbsHome&) = delete;

  const std::string& path() const { return path_; }
  std::string request_file() const { return path_ + "/FILEREQ.BBS"; }

  // FILEREQ.BBS with `count` request lines, each `request_text(n)` and CR LF.
  void write_requests(std::int64_t count) const;
  // FILEREQ.BBS of `size` bytes that ends in whole request lines (at most
  // 4 KiB of them) with a hole before them.
  void write_sparse_requests(std::int64_t size) const;
  std::int64_t request_file_size() const;
  // Cuts the request file back to `size` bytes.
  void truncate_requests(std::int64_t size) const;

  // What a program run here is given: a UTF-8 xterm and RA.
  std::vector<std::string> environment() const;

 private:
  std::string path_;
};

// The n-th request line of a made-up request file (n from 1): about 50
// characters, as a caller's request runs.
std::string request_text(std::int64_t n);

}  // namespace bench
