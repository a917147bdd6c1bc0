// Every text either program prints, in both languages, exactly as shown.
#pragma once

#include <string_view>

#include "console/console.h"

namespace bbs {

enum class Language { Dutch, English };

enum class MessageId {
  usage_english,
  usage_dutch,
  home_missing,
  config_error,
  drop_file_unreadable,
  drop_file_error,
  prompt_file_name,
  prompt_description,
  prompt_mailbox,
  request_placed,
  request_not_placed,
  no_requests,
  continue_prompt,
  idle_ended,
  time_used_up,
};

// The message in `language`; the language is ignored for the messages that
// do not depend on it.
std::string_view message_text(MessageId id, Language language);
// The usage banner of the running program.
std::string_view usage_banner(const console::Console& console);

}  // namespace bbs
