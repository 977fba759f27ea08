/*
 * Lists the counts per place in a fixed order rather than the map's key order, then appends places
 * outside that order.
 */
#include "app/pdf_clean/found_text.hpp"

#include "app/pdf_clean/pdf_places.hpp"

#include <algorithm>
#include <iterator>

namespace quillet::pdf {

std::vector<PlaceCount> FoundText::places() const {
  static const std::string* const ORDER[] = {&PLACE_BODY,       &PLACE_ANNOTATIONS,
                                             &PLACE_FORM_FIELDS, &PLACE_PROPERTIES,
                                             &PLACE_METADATA,    &PLACE_OUTLINES,
                                             &PLACE_SCRIPTS,     &PLACE_ATTACHMENTS};
  std::vector<PlaceCount> out;
  for (const std::string* place : ORDER) {
    // Looked up with find, so a place without a count is left out rather than listed as zero.
    if (const auto found = counts_.find(*place); found != counts_.end()) {
      out.push_back(PlaceCount{*place, found->second});
    }
  }
  // A place of no known rank still counts: the check's answer is these.
  for (const auto& [place, count] : counts_) {
    // ORDER holds pointers, so names are compared by value; unranked places follow in key order.
    const bool ranked = std::any_of(std::begin(ORDER), std::end(ORDER), [&](const std::string* known) { return *known == place; });
    if (!ranked) out.push_back(PlaceCount{place, count});
  }
  return out;
}

}  // namespace quillet::pdf
