// keyword_recall
//
// The share of the keyword-syntax cases whose secret is found whole, at
// sensitivity 20, 60 and 80, and the share of the near-misses flagged.
// Lists the cases missed at 60. Prints figures; never passes or fails.
#include <iostream>

#include "keyword_cases.hpp"
#include "quillet/core/detect.hpp"

int main() {
  using namespace quillet;
  const auto cases = testing::keyword_secret_cases();
  const auto misses = testing::keyword_near_misses();
  for (const core::Sensitivity level : {core::Sensitivity{20}, core::Sensitivity{60}, core::Sensitivity{80}}) {
    std::size_t found = 0;
    for (const auto& c : cases) {
      const std::size_t start = c.text.find(c.value);
      const std::size_t end = start + c.value.size();
      bool whole = false;
      for (const auto& f : core::scan_text(c.text, level, {})) {
        whole = whole || (f.start <= start && f.end >= end);
      }
      if (whole) ++found;
      else if (level == 60) std::cout << "  missed at 60: " << c.syntax << "\n";
    }
    std::size_t flagged = 0;
    for (const auto& text : misses) {
      const auto findings = core::scan_text(text, level, {});
      if (!findings.empty()) {
        ++flagged;
        if (level == 60) std::cout << "  flagged at 60: " << text << "\n";
      }
    }
    std::cout << "sensitivity " << int(level) << ": " << found << "/" << cases.size() << " found whole ("
              << 100.0 * static_cast<double>(found) / static_cast<double>(cases.size()) << "%), " << flagged << "/"
              << misses.size() << " near-misses flagged ("
              << 100.0 * static_cast<double>(flagged) / static_cast<double>(misses.size()) << "%)\n";
  }
  return 0;
}
