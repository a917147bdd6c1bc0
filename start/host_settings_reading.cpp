// Each setting is a name and a table of the values it takes.
#include "start/host_settings_reading.h"

#include <langinfo.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "console/environment.h"
#include "terminal/ascii_case.h"

namespace start {

namespace {

using host::HostSettings;

struct Value {
  std::string_view spelling;
  std::function<void(HostSettings&)> apply;
};

struct Setting {
  std::string_view name;
  std::vector<Value> values;
  std::string_view choices;  // for the error text
};

const std::vector<Setting>& settings_table() {
  using host::ConnectionChoice;
  using terminal::Encoding;
  using host::Key127;
  using host::TelnetChoice;
  static const std::vector<Setting> table = {
      {"VOR_CONNECTION",
       {{"auto", [](HostSettings& s) { s.connection = ConnectionChoice::Auto; }},
        {"terminal", [](HostSettings& s) { s.connection = ConnectionChoice::Terminal; }},
        {"plain", [](HostSettings& s) { s.connection = ConnectionChoice::Plain; }}},
       "auto, terminal, plain or tcp:HOST:PORT"},
      {"VOR_TELNET",
       {{"auto", [](HostSettings& s) { s.telnet = TelnetChoice::Auto; }},
        {"1", [](HostSettings& s) { s.telnet = TelnetChoice::On; }},
        {"0", [](HostSettings& s) { s.telnet = TelnetChoice::Off; }}},
       "auto, 1 or 0"},
      {"VOR_CHARSET",
       {{"auto", [](HostSettings& s) { s.charset.reset(); }},
        {"cp437", [](HostSettings& s) { s.charset = Encoding::Cp437; }},
        {"utf-8", [](HostSettings& s) { s.charset = Encoding::Utf8; }},
        {"utf8", [](HostSettings& s) { s.charset = Encoding::Utf8; }}},
       "auto, cp437 or utf-8"},
      {"VOR_KEY127",
       {{"auto", [](HostSettings& s) { s.key127.reset(); }},
        {"backspace", [](HostSettings& s) { s.key127 = Key127::Backspace; }},
        {"delete", [](HostSettings& s) { s.key127 = Key127::Delete; }}},
       "auto, backspace or delete"},
  };
  return table;
}

// VOR_OUTPUT_TIMEOUT: whole seconds, at least one, at most a day.
constexpr std::string_view kOutputTimeout = "VOR_OUTPUT_TIMEOUT";
constexpr std::int64_t kLongestOutputTimeout = 86400;

std::optional<std::chrono::seconds> output_timeout_of(std::string_view text) {
  std::int64_t seconds = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || seconds < 1 || seconds > kLongestOutputTimeout) {
    return std::nullopt;
  }
  return std::chrono::seconds(seconds);
}

constexpr std::string_view kConnection = "VOR_CONNECTION";
constexpr std::string_view kTcpPrefix = "tcp:";

// tcp:HOST:PORT, the port a number from 1 to 65535; a numeric IPv6 address
// stands in brackets ([::1]:2323). None when the value is not of that shape.
std::optional<host::TcpAddress> tcp_address(std::string_view value) {
  if (value.size() < kTcpPrefix.size() || !terminal::equal_ignoring_case(value.substr(0, kTcpPrefix.size()), kTcpPrefix)) {
    return std::nullopt;
  }
  value.remove_prefix(kTcpPrefix.size());
  std::size_t colon = value.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view name = value.substr(0, colon);
  std::string_view port = value.substr(colon + 1);
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  if (name.empty() || port.empty() || port.size() > 5) return std::nullopt;
  if (!std::ranges::all_of(port, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  int number = std::stoi(std::string(port));
  if (number < 1 || number > 65535) return std::nullopt;
  return host::TcpAddress{std::string(name), std::to_string(number)};
}

}  // namespace

std::string adopt_locale_codeset() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr ? codeset : "";
}

HostSettingsReading read_host_settings(const std::vector<std::string>& environment) {
  HostSettingsReading reading;
  for (const Setting& setting : settings_table()) {
    std::optional<std::string> value = console::setting(environment, setting.name);
    if (!value) continue;
    if (setting.name == kConnection) {
      if (auto address = tcp_address(*value)) {
        reading.settings.connection = host::ConnectionChoice::Terminal;
        reading.settings.connect_to = std::move(address);
        continue;
      }
    }
    auto known = std::ranges::find_if(setting.values, [&](const Value& v) { return terminal::equal_ignoring_case(v.spelling, *value); });
    if (known != setting.values.end()) {
      known->apply(reading.settings);
    } else if (reading.error.empty()) {
      reading.error = std::string(setting.name) + "=" + *value + " is not a value it takes (" +
                      std::string(setting.choices) + ")";
    }
  }
  if (auto value = console::setting(environment, kOutputTimeout)) {
    if (auto timeout = output_timeout_of(*value)) {
      reading.settings.output_timeout = *timeout;
    } else if (reading.error.empty()) {
      reading.error = std::string(kOutputTimeout) + "=" + *value + " is not a value it takes (whole seconds, 1 to " +
                      std::to_string(kLongestOutputTimeout) + ")";
    }
  }
  // Its words are the terminal profile's to know.
  if (auto extras = console::setting(environment, "VOR_TERM_EXTRAS")) reading.settings.term_extras = *extras;
  if (auto term = console::setting(environment, "TERM")) reading.settings.term = *term;
  return reading;
}

}  // namespace start
