#include "app/pdf_clean/found_text.hpp"

#include "app/pdf_clean/pdf_places.hpp"

namespace quillet::pdf {

std::vector<PlaceCount> FoundText::places() const {
  static const std::string* const ORDER[] = {&PLACE_BODY,       &PLACE_ANNOTATIONS,
                                             &PLACE_FORM_FIELDS, &PLACE_PROPERTIES,
                                             &PLACE_METADATA,    &PLACE_OUTLINES,
                                             &PLACE_ATTACHMENTS};
  std::vector<PlaceCount> out;
  for (const std::string* place : ORDER) {
    if (const auto found = counts_.find(*place); found != counts_.end()) {
      out.push_back(PlaceCount{*place, found->second});
    }
  }
  return out;
}

}  // namespace quillet::pdf
