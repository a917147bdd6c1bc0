// The home directory and the request file's path, as the doors find them.
#include "tools/vordesk/desk_paths.h"

#include "bbs/config_lookup.h"
#include "bbs/request_file.h"
#include "console/file_names.h"
#include "tools/vordesk/desk_error.h"

namespace vordesk {

namespace {

constexpr const char* kDoneFileName = "FILEREQ.DONE";
constexpr const char* kJournalName = "FILEREQ.JNL";

}  // namespace

DeskPaths find_desk_paths(host::FileSystem& files, const std::optional<std::string>& home_option, const std::vector<std::string>& environment) {
  std::optional<std::string> home =
      home_option ? bbs::bbs_home_in({"RA=" + *home_option}) : bbs::bbs_home_in(environment);
  if (!home) {
    throw DeskError(kCannotRead, home_option ? "the home directory given with --home is empty"
                                             : "RA is not set, so there is no BBS home directory; set RA as for the "
                                               "doors or give --home DIR");
  }
  std::string dos_name = *home + std::string(bbs::kRequestFileName);
  console::NormalisedName normalised = console::normalise_file_name(dos_name, files.working_directory());
  if (normalised.error != 0) {
    // The rules from the console's own constants, so the text cannot drift from them.
    throw DeskError(kCannotRead, "the doors cannot use '" + *home + "' as the home directory: DOS names cannot hold it "
                                     "(no control character, none of " + std::string(console::kForbiddenNameCharacters) +
                                     ", at most one dot in a component and none in front, at most " +
                                     std::to_string(console::kLongestNormalisedName) + " characters with the drive and " +
                                     std::string(bbs::kRequestFileName) + ")");
  }
  DeskPaths paths;
  paths.home = *home;
  paths.request_file = files.host_path_for(normalised.spelling);
  std::string directory = host::parent_of(paths.request_file);
  if (!files.is_directory(directory)) {
    throw DeskError(kCannotRead, "the home directory " + directory + " does not exist (or is no directory vordesk may "
                                 "enter)");
  }
  std::string prefix = directory == "/" ? "/" : directory + "/";
  paths.done_file = prefix + kDoneFileName;
  paths.journal = prefix + kJournalName;
  return paths;
}

}  // namespace vordesk
