// The message tables.
#include "bbs/messages.h"

#include <array>

namespace bbs {

namespace {

// One message in both languages. The views point at string literals, which last for the whole run,
// so the texts handed out stay valid.
struct MessageRow {
  MessageId id;
  std::string_view dutch;
  std::string_view english;
};

// The size has to follow the number of rows. One row too many does not compile, but one too few
// does: it leaves an empty row at the end.
constexpr std::array<MessageRow, 15> kMessages = {{
    {MessageId::usage_english, "You have to give up a language number (1=Dutch, 2=English)",
     "You have to give up a language number (1=Dutch, 2=English)"},
    {MessageId::usage_dutch, "Je moet een taalnummer opgeven (1=Nederlands, 2=Engels)",
     "Je moet een taalnummer opgeven (1=Nederlands, 2=Engels)"},
    {MessageId::home_missing, "Je moet de RA omgevingsvariabele nog activeren!!",
     "Jou have to setup the RA environment setting!!"},
    {MessageId::config_error, "Er is een error gevonden in het GaLmOr.cfg bestand!!",
     "There has been an error found in the GaLmOr.cfg file!!"},
    {MessageId::drop_file_unreadable, "Het dropbestand uit VOR_DROPFILE kan niet gelezen worden!!",
     "The drop file of VOR_DROPFILE can't be read!!"},
    {MessageId::drop_file_error, "Er is een error gevonden in het dropbestand!!",
     "There has been an error found in the drop file!!"},
    {MessageId::prompt_file_name, " Bestandsnaam: ", " File Name: "},
    {MessageId::prompt_description, " Beschrijving: ", " Description: "},
    {MessageId::prompt_mailbox, " Mailbox-naam: ", " Mailbox-name: "},
    {MessageId::request_placed, " Je file-request is geplaatst op het BBS", " Your file-request has been placed in the BBS"},
    {MessageId::request_not_placed, " Je file-request is niet geplaatst op het BBS",
     " Your file-request isn't placed on the BBS"},
    {MessageId::no_requests, " Er zijn geen file-requests!", " There are no file-requests!"},
    {MessageId::continue_prompt, " Druk op enter om verder te gaan", " Hit enter to continue"},
    {MessageId::idle_ended, " Te lang geen toets ingedrukt: de door sluit af",
     " No key pressed for too long: the door closes"},
    {MessageId::time_used_up, " Je tijd op het BBS is op: de door sluit af",
     " Your time on the BBS is used up: the door closes"},
}};

}  // namespace

// Searches by id, so the rows may stand in any order and the first match wins. The two usage
// messages hold the same text in both columns, which is how the language drops out for them.
std::string_view message_text(MessageId id, Language language) {
  for (const MessageRow& row : kMessages) {
    if (row.id == id) return language == Language::Dutch ? row.dutch : row.english;
  }
  // An id without a row gives an empty text, not an error. A new MessageId compiles without its
  // row, so add both together.
  return {};
}

// Comes from the console's identity and not from the table, so it does not depend on the language.
std::string_view usage_banner(const console::Console& console) { return console.identity.usage_banner; }

}  // namespace bbs
