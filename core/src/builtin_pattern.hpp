// The built-in patterns: each a source compiled once per process, on first
// use, by whichever thread needs it first; read-only afterwards.
#pragma once

#include <memory>
#include <mutex>
#include <string_view>

namespace quillet::core {

namespace regex {
class Pattern;
}

class BuiltinPattern {
 public:
  explicit BuiltinPattern(std::string_view source) : source_(source) {}
  std::string_view source() const { return source_; }
  // The compiled pattern. A built-in pattern that fails to compile is a
  // programming error and stops the process.
  const regex::Pattern& compiled() const;

 private:
  std::string_view source_;
  mutable std::once_flag once_;
  mutable std::shared_ptr<const regex::Pattern> compiled_;
};

extern const BuiltinPattern EMAIL_RE;
extern const BuiltinPattern API_KEY_RE;
extern const BuiltinPattern PHONE_RE;
extern const BuiltinPattern SSN_RE;
extern const BuiltinPattern JWT_RE;
extern const BuiltinPattern CREDIT_CARD_RE;
extern const BuiltinPattern IP_ADDRESS_RE;
extern const BuiltinPattern PRIVATE_KEY_RE;
extern const BuiltinPattern CREDENTIAL_CONTEXT_RE;
extern const BuiltinPattern GENERIC_SECRET_RE;
extern const BuiltinPattern IPV6_RE;
extern const BuiltinPattern IBAN_RE;
extern const BuiltinPattern INTL_PHONE_RE;
extern const BuiltinPattern URL_CREDENTIAL_RE;
extern const BuiltinPattern COMMAND_CREDENTIAL_RE;
extern const BuiltinPattern PGP_PRIVATE_KEY_RE;
extern const BuiltinPattern PUTTY_PRIVATE_KEY_RE;
extern const BuiltinPattern KEYED_SECRET_RE;
extern const BuiltinPattern COMMAND_KEY_RE;
extern const BuiltinPattern BASE64_JWT_RE;
extern const BuiltinPattern MANIFEST_DATA_RE;
extern const BuiltinPattern CI_ENCRYPTED_SECRET_RE;
extern const BuiltinPattern BUNDLER_CREDENTIAL_RE;
extern const BuiltinPattern LABELLED_PHONE_RE;
extern const BuiltinPattern LABELLED_SSN_RE;
extern const BuiltinPattern LABELLED_CARD_RE;

}  // namespace quillet::core
