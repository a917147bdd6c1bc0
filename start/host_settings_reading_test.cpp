// The host settings from the environment: each value each setting takes, the
// first entry counting, and a value it does not take named in the error.
#include "start/host_settings_reading.h"

#include <gtest/gtest.h>

namespace start {
namespace {

using host::ConnectionChoice;
using terminal::Encoding;
using host::Key127;
using host::TelnetChoice;

// The settings given twice show that the first entry wins, and Terminal and UTF-8 show that the
// case of a value does not matter.
TEST(HostSettingsReading, EachSettingTakesItsValues) {
  HostSettingsReading reading = read_host_settings(
      {"VOR_CONNECTION=Terminal", "VOR_CONNECTION=plain", "VOR_TELNET=0", "VOR_CHARSET=UTF-8", "VOR_KEY127=delete",
       "VOR_TERM_EXTRAS=rep, Ech,bogus", "VOR_TERM_EXTRAS=csr"});
  EXPECT_EQ(reading.error, "");
  EXPECT_EQ(reading.settings.connection, ConnectionChoice::Terminal);  // the first one counts
  EXPECT_EQ(reading.settings.telnet, TelnetChoice::Off);
  EXPECT_EQ(reading.settings.charset, Encoding::Utf8);
  EXPECT_EQ(reading.settings.key127, Key127::Delete);
  // Passed on whole: an unknown word is the profile's to ignore, not an error.
  EXPECT_EQ(reading.settings.term_extras, "rep, Ech,bogus");
}

// Four environments have to give the same defaults: nothing set, empty values, auto spelled out,
// and names that are only nearly right. The last one carries plain, so a lookup that ignored the
// case of names would show up as ConnectionChoice::Plain.
TEST(HostSettingsReading, UnsetEmptyOrAutoIsTheDefault) {
  for (const std::vector<std::string>& environment :
       {std::vector<std::string>{}, {"VOR_CONNECTION=", "VOR_CHARSET=", "VOR_TELNET="},
        {"VOR_CONNECTION=auto", "VOR_TELNET=auto", "VOR_CHARSET=auto", "VOR_KEY127=auto"},
        {"vor_connection=plain", "VOR_CONNECTIONS=plain"}}) {
    HostSettingsReading reading = read_host_settings(environment);
    EXPECT_EQ(reading.error, "");
    EXPECT_EQ(reading.settings.connection, ConnectionChoice::Auto);
    EXPECT_EQ(reading.settings.telnet, TelnetChoice::Auto);
    // For these two, auto is the absence of a value, not an enumerator of its own.
    EXPECT_FALSE(reading.settings.charset);
    EXPECT_FALSE(reading.settings.key127);
  }
}

TEST(HostSettingsReading, TheOutputTimeoutIsWholeSecondsUpToADay) {
  // The 60 seconds come from HostSettings itself; read_host_settings writes the field only for a
  // value it accepts.
  EXPECT_EQ(read_host_settings({}).settings.output_timeout, std::chrono::seconds(60));
  EXPECT_EQ(read_host_settings({"VOR_OUTPUT_TIMEOUT="}).settings.output_timeout, std::chrono::seconds(60));
  EXPECT_EQ(read_host_settings({"VOR_OUTPUT_TIMEOUT=1"}).settings.output_timeout, std::chrono::seconds(1));
  EXPECT_EQ(read_host_settings({"VOR_OUTPUT_TIMEOUT=86400"}).settings.output_timeout, std::chrono::seconds(86400));
  // The texts fail at different checks: 0 and -5 at the lower bound, 86401 at the upper, 1.5 and
  // 10s at the unread rest, the leading blank at the first character, and the row of nines by
  // overflowing 64 bits.
  for (const char* refused : {"0", "-5", "86401", "1.5", "10s", " 10", "99999999999999999999"}) {
    EXPECT_EQ(read_host_settings({std::string("VOR_OUTPUT_TIMEOUT=") + refused}).error,
              std::string("VOR_OUTPUT_TIMEOUT=") + refused + " is not a value it takes (whole seconds, 1 to 86400)");
  }
}

// The whole message is compared, so changing the wording or a choices text in the table means
// changing it here too.
TEST(HostSettingsReading, AValueASettingDoesNotTakeIsNamed) {
  EXPECT_EQ(read_host_settings({"VOR_TELNET=yes"}).error, "VOR_TELNET=yes is not a value it takes (auto, 1 or 0)");
  EXPECT_EQ(read_host_settings({"VOR_CHARSET=latin1"}).error,
            "VOR_CHARSET=latin1 is not a value it takes (auto, cp437 or utf-8)");
}

TEST(HostSettingsReading, ATcpConnectionNamesHostAndPort) {
  struct Case {
    const char* value;
    std::optional<host::TcpAddress> address;  // none: not a value it takes
  };
  const Case cases[] = {
      {"tcp:127.0.0.1:2323", host::TcpAddress{"127.0.0.1", "2323"}},
      {"TCP:bbs.example:0023", host::TcpAddress{"bbs.example", "23"}},
      {"tcp:[::1]:65535", host::TcpAddress{"::1", "65535"}},
      {"tcp:127.0.0.1", std::nullopt},
      {"tcp::23", std::nullopt},
      {"tcp:localhost:", std::nullopt},
      {"tcp:localhost:0", std::nullopt},
      {"tcp:localhost:65536", std::nullopt},
      {"tcp:localhost:23x", std::nullopt},
      {"tcp:localhost:-23", std::nullopt},
  };
  for (const Case& c : cases) {
    HostSettingsReading reading = read_host_settings({std::string("VOR_CONNECTION=") + c.value});
    // Checked for refused values too: they must leave connect_to empty, not half filled.
    EXPECT_EQ(reading.settings.connect_to, c.address) << c.value;
    if (c.address) {
      EXPECT_EQ(reading.error, "") << c.value;
      // An address implies the terminal connection, although the word terminal is not in the
      // value.
      EXPECT_EQ(reading.settings.connection, ConnectionChoice::Terminal) << c.value;
    } else {
      EXPECT_EQ(reading.error, std::string("VOR_CONNECTION=") + c.value +
                                   " is not a value it takes (auto, terminal, plain or tcp:HOST:PORT)");
    }
  }
}

}  // namespace
}  // namespace start
