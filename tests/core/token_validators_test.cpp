#include "token_validators.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace quillet::core {
namespace {

using Check = bool (*)(std::string_view, std::size_t, std::size_t);

struct Case {
  const char* name;
  Check check;
  std::string_view value;
  bool accepted;
};

bool run(const Case& c) { return c.check(c.value, 0, c.value.size()); }

TEST(TokenValidators, AcceptOnlyWhatTheirFormatHolds) {
  const Case cases[] = {
      {"user and password", check_encoded_user_password, "ZGVwbG95OnM0bHQzZC1wYXNz", true},  // deploy:s4lt3d-pass
      {"no colon", check_encoded_user_password, "ZGVwbG95bWVudA==", false},                  // deployment
      {"empty user", check_encoded_user_password, "OnNlY3JldA==", false},                    // :secret
      {"empty password", check_encoded_user_password, "ZGVwbG95Og==", false},                // deploy:
      {"binary user", check_encoded_user_password, "AAECOnNlY3JldA==", false},
      {"not base64", check_encoded_user_password, "ZGVw*G95OnM0bHQz", false},
      {"random key", check_no_counting_run, "AIzaSyB7qR2vXw9LmT4kPz0cHn6JdFs8GuYe1Ao", true},
      {"counted letters", check_no_counting_run, "AIzaSyabcdefghijklmnopqrstuvwxyz1234567", false},
      {"counted digits", check_no_counting_run, "AIzaSyQ7w12345678Rk2mZpX9dLt0cVb6nHgJ4s", false},
      {"key id", check_not_documentation_example, "AKIAZ7Q3MV5TLRXW2KPA", true},
      {"AWS documentation", check_not_documentation_example, "AKIAIOSFODNN7EXAMPLE", false},
      {"random tail", check_random_tail, "live_Zq8vLm2xQp9rTtY4wK7eN1cJ5bH3gF6d", true},
      {"random letters", check_random_tail, "test_KiqbIaUyipEQTdaaXnAoGTNpYtdZGpcS", true},
      {"identifier", check_random_tail, "test_should_reject_every_placeholder", false},
      {"camel-case identifier", check_random_tail, "test_ShouldRejectEveryPlaceholder", false},
      {"digits and letters", check_letters_and_digits, "API-7K2QW9ZD4M1XR8PLT5VCN3YB6H", true},
      {"heading in capitals", check_letters_and_digits, "API-DOCUMENTATIONREFERENCEGUIDE", false},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c), c.accepted) << c.name << ": " << c.value;
}

}  // namespace
}  // namespace quillet::core
