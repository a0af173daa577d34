#include "logon_guard/logon_record.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vendralith {
namespace {

TEST(LogonRecordFileName, OneFilePerDestinationClientAndUser) {
  const struct {
    const char* destination;
    const char* client;
    const char* user;
    const char* name;
  } cases[] = {
      {"PRD", "100", "monitor", "PRD_100_MONITOR.txt"},    // the user in upper case
      {"PRD", "100", "MONITOR", "PRD_100_MONITOR.txt"},    // the same user
      {"QAS.DE", "200", "mon-1", "QAS.DE_200_MON-1.txt"},  // dots and dashes stay
      {"P/D", "1 0", "..\\x:y*", "P_D_1_0_.._X_Y_.txt"},   // no path, no drive
      {"PRD", "100", "m\xc3\xbc", "PRD_100_M__.txt"},      // each byte of a UTF-8 letter
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LogonRecordFileName(c.destination, c.client, c.user), c.name) << c.user;
  }
}

TEST(CredentialFingerprint, SixteenBitsOfTheKeyedHash) {
  SipHashKey key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i);
  // The low 16 bits of SipHash-2-4 over "MONITOR", a zero byte and the
  // password, computed apart from the program with OpenSSL's SIPHASH.
  EXPECT_EQ(CredentialFingerprint(key, "monitor", "secret"), 0x6ef7U);
  // The user in any case is the same user; the password is taken as sent.
  EXPECT_EQ(CredentialFingerprint(key, "Monitor", "secret"),
            CredentialFingerprint(key, "MONITOR", "secret"));
  EXPECT_NE(CredentialFingerprint(key, "MONITOR", "secret"),
            CredentialFingerprint(key, "MONITOR", "Secret"));
  // The zero byte keeps user and password apart: "AB"+"C" is not "A"+"BC".
  EXPECT_NE(CredentialFingerprint(key, "AB", "C"), CredentialFingerprint(key, "A", "BC"));
  // Another key, another fingerprint of the same credentials.
  SipHashKey other = key;
  other[0] = 0xff;
  EXPECT_NE(CredentialFingerprint(other, "MONITOR", "secret"),
            CredentialFingerprint(key, "MONITOR", "secret"));
}

TEST(LogonRecordText, ReadsItsOwnText) {
  const struct {
    LogonRecord record;
    const char* text;
  } cases[] = {
      // one refusal
      {{1797000000, 1, 0x0a3c, "Name or password is incorrect. Please re-enter"},
       "Vendralith logon 1\n1797000000 1 0a3c Name or password is incorrect. Please re-enter\n"},
      // two refusals, the fingerprint's digits in lower case
      {{1797000000, 2, 0xbeef, "User is locked. Please notify the person responsible"},
       "Vendralith logon 1\n1797000000 2 beef User is locked. Please notify the person "
       "responsible\n"},
      // no reason: the line ends after the blank
      {{0, 1, 0, ""}, "Vendralith logon 1\n0 1 0000 \n"},
      // the latest refusal a record holds, 9999-12-31 23:59:59 UTC
      {{253402300799, 1, 1, "why"}, "Vendralith logon 1\n253402300799 1 0001 why\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LogonRecordText(c.record), c.text);
    const auto parsed = ParseLogonRecord(c.text);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->refusedAt, c.record.refusedAt);
    EXPECT_EQ(parsed->refusals, c.record.refusals);
    EXPECT_EQ(parsed->fingerprint, c.record.fingerprint);
    EXPECT_EQ(parsed->reason, c.record.reason);
  }
  // A reason of several lines is written as one.
  EXPECT_EQ(LogonRecordText({5, 1, 1, "a\r\nb"}), "Vendralith logon 1\n5 1 0001 a  b\n");
  // An editor's line ends.
  EXPECT_TRUE(ParseLogonRecord("Vendralith logon 1\r\n5 1 0001 why\r\n"));
}

TEST(ParseLogonRecord, AnythingElseIsNone) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"", "empty"},
      {"Vendralith logon 1\n", "no record line"},
      {"Vendralith logon 2\n5 1 0001 why\n", "another form"},
      {"Vendralith trend 1\n5 1 0001 why\n", "a trend file"},
      {"Vendralith logon 1\n5 1 0001 why", "broken off before its line end"},
      {"Vendralith logon 1\n5 1 0001 why\nmore\n", "a third line"},
      {"Vendralith logon 1\n5 3 0001 why\n", "three refusals"},
      {"Vendralith logon 1\n5 0 0001 why\n", "no refusal"},
      {"Vendralith logon 1\n5 1 001 why\n", "three hex digits"},
      {"Vendralith logon 1\n5 1 0A3C why\n", "upper-case hex"},
      {"Vendralith logon 1\n5 1 00g1 why\n", "not hex"},
      {"Vendralith logon 1\n-5 1 0001 why\n", "a negative time"},
      {"Vendralith logon 1\n05 1 0001 why\n", "a leading zero"},
      {"Vendralith logon 1\n5 1 0001\n", "no blank before the reason"},
      {"Vendralith logon 1\n99999999999999999999 1 0001 why\n", "a time beyond 64 bits"},
      {"Vendralith logon 1\n253402300800 1 0001 why\n", "after the year 9999"},
      {"Vendralith logon 1\n9223372036854775807 1 0001 why\n", "its pause would end past 64 bits"},
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseLogonRecord(c.text)) << c.why;
}

TEST(LogonKey, ThirtyTwoHexDigits) {
  SipHashKey key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 17);
  const std::string text = LogonKeyText(key);
  EXPECT_EQ(text, "00112233445566778899aabbccddeeff\n");
  EXPECT_EQ(ParseLogonKey(text), key);
  const char* damaged[] = {
      "",                                     // empty
      "00112233445566778899aabbccddeeff",     // no line end
      "00112233445566778899aabbccddeef\n",    // a digit short
      "00112233445566778899aabbccddeeff0\n",  // a digit more
      "00112233445566778899AABBCCDDEEFF\n",   // upper case
      "0011223344556677889 aabbccddeeff\n",   // a blank
      "00112233445566778899aabbccddeeff\nx",  // more after it
  };
  for (const char* bad : damaged) EXPECT_FALSE(ParseLogonKey(bad)) << bad;
}

}  // namespace
}  // namespace vendralith
