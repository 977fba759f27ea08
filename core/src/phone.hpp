// Judging phone-number candidates with libphonenumber.
//
// Scanning text with the library's own matcher is far too slow, so the
// scanner finds phone-shaped candidates itself and asks the library only
// whether each one is a valid number. A number written with "+" is judged in
// any region; one without is read as a number of the user's region, or of
// another region when the text says so (a label before it) or when it is
// written in that region's own grouping.
#pragma once

#include <string>
#include <string_view>

namespace quillet::core {

// True when `candidate` parses as a valid number of `region` (ISO 3166 code)
// or, with a leading "+", of any region.
bool is_phone_number(std::string_view candidate, std::string_view region);

// The same with the region of the process's locale.
bool is_phone_number(std::string_view candidate);

// True when `candidate` is a valid number of some region.
bool is_phone_number_in_some_region(std::string_view candidate);

// True when `candidate` is a valid number of some region and its digits are
// grouped the way that region prints its national numbers ("020 7946 0958"
// in Britain, "090-1234-5678" in Japan, "(11) 91234-5678" in Brazil).
bool is_written_as_in_some_region(std::string_view candidate);

// The same, among the few dozen regions whose numbers are most often met:
// for numbers with no trunk prefix, whose grouping alone says "phone" and
// which some small region or other would take in almost any grouping.
bool is_written_as_in_a_common_region(std::string_view candidate);

// The region taken from the locale the process runs in ("de_DE.UTF-8" gives
// "DE"), "ZZ" (none) for the C locale. Read once.
const std::string& locale_phone_region();

}  // namespace quillet::core
