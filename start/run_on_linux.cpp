#include "start/run_on_linux.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bbs/drop_file.h"
#include "bbs/run_log.h"
#include "console/termination.h"
#include "console/time_limits.h"
#include "host/dialled_connection.h"
#include "host/host_file.h"
#include "host/linux_host.h"
#include "start/host_settings_reading.h"
#include "start/run_log.h"

extern char** environ;

namespace start {

namespace {

// A VOR_ setting with a value it does not take, or a BBS it names to connect
// to that cannot be reached: the console services cannot start, which is
// the one failure that ends with 255 rather than 0.
constexpr int kBadSettingExit = 255;

}  // namespace

int run_on_linux(console::ProgramIdentity identity, int argc, char** argv, bbs::DoorLogic logic) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) environment.emplace_back(*entry);
  HostSettingsReading settings = read_host_settings(environment);
  if (settings.error.empty()) settings.error = console::read_idle_setting(environment).error;
  LogTarget log = read_log_target(environment);
  std::string log_name = log_program_name(identity);
  std::string program = argc > 0 ? argv[0] : "";
  program = program.substr(program.rfind('/') + 1);
  // Before anything is drawn or read: the BBS's log of the door's standard
  // error, and the sysop's log, get the reason.
  auto stop_before_start = [&](const std::string& reason) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), reason.c_str());
    console::RunRecord not_started;
    not_started.exit_code = kBadSettingExit;
    not_started.program_result = bbs::not_started_result(reason);
    write_run_log(log, log_name, not_started, std::nullopt);
    return kBadSettingExit;
  };
  if (!settings.error.empty()) return stop_before_start(settings.error);
  if (settings.settings.connect_to) {
    // No caller without it: like a setting that will not do.
    host::Dialled dialled = host::dial(*settings.settings.connect_to);
    if (dialled.fd < 0) return stop_before_start("VOR_CONNECTION: " + dialled.error);
    settings.settings.dialled_socket = dialled.fd;
  }
  // The drop file is read before the host is made, as its socket handle says
  // where the caller is; a file that will not do is reported by the
  // start-up later, in the run's language.
  host::PosixFileSystem files;
  const bbs::DropFileReading drop_file = bbs::read_named_drop_file(files, environment);
  if (drop_file.file) settings.settings.handed_socket = bbs::caller_socket(*drop_file.file);
  settings.settings.codeset = adopt_locale_codeset();
  host::LinuxHost host(settings.settings);
  return console::run_program(
      host, identity, std::move(arguments), std::move(environment),
      [logic, &drop_file](console::Console& console) { logic(console, drop_file); },
      run_logger(std::move(log), std::move(log_name), drop_file.file));
}

}  // namespace start
