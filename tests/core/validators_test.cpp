#include "validators.hpp"

#include <gtest/gtest.h>

#include "phone.hpp"

namespace quillet::core {
namespace {

TEST(Validators, Luhn) {
  EXPECT_TRUE(luhn_valid("4111 1111 1111 1111"));
  EXPECT_TRUE(luhn_valid("3782-822463-10005"));
  EXPECT_FALSE(luhn_valid("4111 1111 1111 1112"));
  EXPECT_FALSE(luhn_valid("4111"));  // too short to be a card
}

TEST(Validators, IbanCountryLengthAndMod97) {
  for (const char* iban : {"DE89 3704 0044 0532 0130 00", "GB82WEST12345698765432",
                           "FR14 2004 1010 0505 0001 3M02 606", "NL91ABNA0417164300",
                           "CH9300762011623852957"}) {
    EXPECT_TRUE(iban_valid(iban)) << iban;
  }
  EXPECT_FALSE(iban_valid("DE89 3704 0044 0532 0130 01"));  // check digits wrong
  EXPECT_FALSE(iban_valid("DE89 3704 0044 0532 0130"));     // too short for DE
  EXPECT_FALSE(iban_valid("QQ89370400440532013000"));       // no such country
}

TEST(Validators, TokenCrc32) {
  const std::string body = "abcdefghijklmnopqrstuvwxyzABCD";
  const std::string token = "ghp_" + body + base62_crc32(body);
  EXPECT_TRUE(token_crc32_valid(token));
  std::string broken = token;
  broken[5] = 'Z';
  EXPECT_FALSE(token_crc32_valid(broken));
  EXPECT_EQ(base62_crc32("").size(), 6u);
}

TEST(Validators, JwtHeader) {
  EXPECT_TRUE(jwt_header_is_json("eyJhbGciOiJub25lIn0.eyJzdWIiOiIxIn0."));
  EXPECT_FALSE(jwt_header_is_json("eyJxxxxxxxxxxxxxxx.eyJzdWIiOiIxIn0."));
}

TEST(Validators, Placeholders) {
  for (const char* value : {"xxxxxxxxxxxx", "AKIAXXXXXXXXXXXXXXXX", "<your-token>", "${TOKEN}",
                            "{{ api_key }}", "$DB_PASSWORD", "sk_live_aaaaaaaaaaaaaaaa", "************",
                            "YOUR_API_KEY_HERE", "%(password)s", "[HIDDEN_CREDENTIAL_1]", "[TOKEN_017862]",
                            "[Masked_Custom_12]"}) {
    EXPECT_TRUE(is_placeholder(value)) << value;
  }
  for (const char* value : {"AKIAIOSFODNN7EXAMPLE", "sk_live_4eC39HqLyjWDarjtT1zdp7dc", "Winter2024!Secure",
                            "[Winter2024]", "[pass word_1]"}) {
    EXPECT_FALSE(is_placeholder(value)) << value;
  }
}

TEST(Validators, RandomnessLeavesWordsAndVersionsAlone) {
  for (const char* value : {"looksLikeUnsigned16BitNegative", "setV5EncryptionParameters",
                            "usr/lib/python3/dist-packages/foo", "550e8400-e29b-41d4-a716-446655440000",
                            "test_parse_utf8_surrogate_pairs2", "HTTPServerRequestHandler2024",
                            "abcdefghijklmnopqrstuvwxyzabcd", "libqpdf29-11.3.0-amd64-deb"}) {
    EXPECT_FALSE(looks_random(value)) << value;
  }
  for (const char* value : {"3f786850e387550fdab836ed7e6dc881de23001b", "Xk9fQ2pLw8ZrT4vNbY7mJs1H",
                            "q8Zt0PmW3vX9sL2kRb7NcY4Ad6Fh", "V2hY3JmZ1Q9pLk8sW0xTn5Rb0e+/"}) {
    EXPECT_TRUE(looks_random(value)) << value;
  }
}

TEST(Validators, PhoneNumbersOfSeveralCountries) {
  struct Case {
    const char* number;
    const char* region;
    bool valid;
  } cases[] = {
      {"+1 415 555 2671", "ZZ", true},        {"+14155552671", "ZZ", true},
      {"+44 20 7946 0958", "ZZ", true},       {"+33 1 42 68 53 00", "ZZ", true},
      {"+49 30 901820", "ZZ", true},          {"+81 3-3224-9999", "ZZ", true},
      {"+91 98765 43210", "ZZ", true},        {"+61 2 9374 4000", "ZZ", true},
      {"+55 11 91234-5678", "ZZ", true},      {"01 42 68 53 00", "FR", true},
      {"01.42.68.53.00", "FR", true},         {"030 901820", "DE", true},
      {"020 7946 0958", "GB", true},          {"01.42.68.53.00", "ZZ", false},
      {"+1 555 0100", "ZZ", false},           {"+99 123 4567", "ZZ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_phone_number(c.number, c.region), c.valid) << c.number << " " << c.region;
}

}  // namespace
}  // namespace quillet::core
