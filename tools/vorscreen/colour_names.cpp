// Colour names and phrases.
#include "tools/vorscreen/colour_names.h"

#include <array>
#include <vector>

#include "terminal/pc_colours.h"
#include "tools/vorscreen/tool_error.h"

namespace vorscreen {

namespace {

constexpr std::array<std::string_view, 16> kNames = {
    "black",     "blue",       "green",       "cyan",       "red",       "magenta",       "brown",  "light grey",
    "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white",
};

constexpr int kBackgrounds = terminal::kBrightColours;  // bits 4 to 6 of the attribute byte: no bright half

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::vector<std::string> words_of(std::string_view phrase) {
  std::vector<std::string> words;
  std::string word;
  for (char c : phrase) {
    if (c == ' ' || c == '\t' || c == ',') {
      if (!word.empty()) words.push_back(lower(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(lower(word));
  return words;
}

// Takes a colour name of one or two words from `words` at `at`.
std::optional<int> take_colour(const std::vector<std::string>& words, std::size_t& at) {
  if (at + 1 < words.size()) {
    if (auto number = colour_number(words[at] + " " + words[at + 1])) {
      at += 2;
      return number;
    }
  }
  if (at < words.size()) {
    if (auto number = colour_number(words[at])) {
      at += 1;
      return number;
    }
  }
  return std::nullopt;
}

std::string background_list() {
  std::string list;
  for (int i = 0; i < kBackgrounds; ++i) list += std::string(i == 0 ? "" : ", ") + std::string(kNames[i]);
  return list;
}

}  // namespace

std::optional<int> colour_number(std::string_view name) {
  std::string wanted = lower(name);
  if (std::size_t gray = wanted.find("gray"); gray != std::string::npos) wanted.replace(gray, 4, "grey");
  for (int i = 0; i < 16; ++i) {
    if (wanted == kNames[i] || wanted == std::to_string(i)) return i;
  }
  return std::nullopt;
}


std::uint8_t parse_colour_phrase(std::string_view phrase) {
  std::vector<std::string> words = words_of(phrase);
  if (words.empty()) throw ToolError("no colour named");
  std::size_t at = 0;
  std::optional<int> foreground = take_colour(words, at);
  if (!foreground) throw ToolError("'" + words[0] + "' is not a colour");
  int background = 0;
  bool blinking = false;
  if (at < words.size() && words[at] == "on") {
    ++at;
    std::optional<int> named = take_colour(words, at);
    if (!named) throw ToolError(at < words.size() ? "'" + words[at] + "' is not a colour" : "no colour after 'on'");
    if (*named >= kBackgrounds) {
      throw ToolError(std::string(kNames[*named]) + " cannot be a background; backgrounds are " + background_list());
    }
    background = *named;
  }
  if (at < words.size() && (words[at] == "blinking" || words[at] == "blink")) {
    blinking = true;
    ++at;
  }
  if (at < words.size()) throw ToolError("'" + words[at] + "' is not understood here; write FOREGROUND on BACKGROUND, blinking");
  return terminal::make_attribute(*foreground, background, blinking);
}

std::string colour_phrase(std::uint8_t attribute) {
  std::string phrase = std::string(kNames[terminal::attribute_foreground(attribute)]) + " on " +
                       std::string(kNames[terminal::attribute_background(attribute)]);
  if (terminal::attribute_blinks(attribute)) phrase += ", blinking";
  return phrase;
}

}  // namespace vorscreen
