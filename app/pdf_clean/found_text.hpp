// What a clean found, by place: every finding for the Leak Score, and a
// count per place for the summary.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/cleaned/cleaned_document.hpp"
#include "quillet/core/types.hpp"

namespace quillet::pdf {

class FoundText {
 public:
  void add(const std::string& place, const std::vector<core::Finding>& findings) {
    if (findings.empty()) return;
    all_.insert(all_.end(), findings.begin(), findings.end());
    counts_[place] += findings.size();
  }
  // Something removed whole (an attachment that cannot be cleaned): counted
  // where it was, with no finding kind to score.
  void add_removed(const std::string& place) {
    ++removed_;
    ++counts_[place];
  }

  const std::vector<core::Finding>& findings() const { return all_; }
  std::uint64_t count() const { return all_.size() + removed_; }
  // Places in the order the document shows them, only those with findings.
  std::vector<PlaceCount> places() const;

 private:
  std::vector<core::Finding> all_;
  std::uint64_t removed_ = 0;
  std::map<std::string, std::uint64_t> counts_;
};

}  // namespace quillet::pdf
