// The BBS home and the looks into /proc for the reliability tests.
#include "tests/reliability_support.h"

#include "tests/support/screen_image_file.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e::reliability {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string title_image(std::string_view title) {
  return whole_screen_image([&](int row, int column) {
    auto index = static_cast<std::size_t>(column - 1);
    if (row > 1) return ImageCell{' ', 0x07};
    return ImageCell{static_cast<std::uint8_t>(index < title.size() ? title[index] : ' '), 0x1F};
  });
}

}  // namespace

// ---- the BBS home

BbsHome::BbsHome() {
  write_screen("EntrFrNL.bsv", title_image("AANVRAAG"));
  write_screen("EntrFrUK.bsv", title_image("REQUEST FORM"));
  write_screen("FileHead.bsv", title_image("REQUESTS"));
}

std::string request_line(std::string_view file_name, std::string_view description, std::string_view mailbox) {
  return std::string(mailbox) + " - " + std::string(file_name) + " -> " + std::string(description) + "\r\n";
}

std::string form_answers(std::string_view file_name, std::string_view description, std::string_view mailbox) {
  return std::string(file_name) + "\r" + std::string(description) + "\r" + std::string(mailbox) + "\r";
}

int lock_request_file_as_another_node(const BbsHome& home) {
  int node = open(home.request_file().c_str(), O_RDWR | O_CLOEXEC);
  struct flock whole_file {};
  whole_file.l_type = F_WRLCK;
  whole_file.l_whence = SEEK_SET;
  if (node >= 0 && fcntl(node, F_OFD_SETLK, &whole_file) != 0) {
    close(node);
    return -1;
  }
  return node;
}

// ---- waiting on a process

std::chrono::microseconds processor_time_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in brackets may hold blanks; the fields follow it.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long long user = 0;
  long long system = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) user = std::stoll(field);
    if (number == 15) system = std::stoll(field);
  }
  long ticks_per_second = sysconf(_SC_CLK_TCK);
  return std::chrono::microseconds((user + system) * 1000000 / ticks_per_second);
}

bool asleep_waiting_for_lock(pid_t pid) {
  // The call's number, then its arguments in hexadecimal.
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long call = -1;
  std::string descriptor;
  std::string command;
  if (!(in >> call >> descriptor >> command)) return false;
  return call == SYS_fcntl && std::stol(command, nullptr, 16) == F_OFD_SETLKW;
}

namespace {

// The number of the call the process is asleep in; -1 when it runs.
long current_call(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long call = -1;
  return in >> call ? call : -1;
}

}  // namespace

bool asleep_writing(pid_t pid) { return current_call(pid) == SYS_write; }

bool asleep_polling(pid_t pid) {
  long call = current_call(pid);
  return call == SYS_ppoll
#ifdef SYS_poll
         || call == SYS_poll
#endif
      ;
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  auto deadline = SteadyClock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (SteadyClock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace e2e::reliability
