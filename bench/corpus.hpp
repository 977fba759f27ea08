// A deterministic benchmark corpus: prose with planted secrets.
#pragma once

#include <cstddef>
#include <string>

namespace quillet::bench {

// About `target_bytes` of English-like prose with e-mail addresses, phone
// numbers, API keys, JWTs, PEM blocks, card numbers, IPs, labelled
// credentials and hex digests planted in it, plus some non-ASCII prose.
// The same size always gives the same text.
std::string make_corpus(std::size_t target_bytes);

}  // namespace quillet::bench
