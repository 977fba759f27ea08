// What the document cleaners hand back: the bytes of the new file and what
// was found in it, by place. Writing the copy is the caller's job.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/cleaned/place_count.hpp"
#include "app/vault/value_vault.hpp"

namespace quillet {

// Begins the error of a PDF cleaner that refuses the document itself as
// hostile (its streams inflate past their budget). Such a refusal is the
// answer: reading the document another way would spend the same time and
// memory on the same streams.
inline constexpr std::string_view REFUSED_PDF_PREFIX = "refused this PDF: ";

struct CleanedDocument {
  std::string bytes;
  std::uint64_t findings_count = 0;
  std::uint8_t leak_score = 100;
  std::vector<PlaceCount> places;  // in document order; empty when nothing was found
  // Which placeholder of the copy stands for which value, for restoring an
  // answer; empty for a PDF (boxed and blanked) and in remove mode.
  Placeholders placeholders;
  // Parts of a package left out of the copy because nothing could read
  // them ("2 parts we couldn't read were left out").
  std::uint64_t unread_parts_left_out = 0;
};

}  // namespace quillet
