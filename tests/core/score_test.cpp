#include "quillet/core/score.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace quillet::core {
namespace {

using T = FindingType;

std::vector<Finding> findings_of(std::initializer_list<std::pair<T, int>> counts) {
  std::vector<Finding> out;
  std::uint64_t pos = 0;
  for (const auto& [type, n] : counts) {
    for (int i = 0; i < n; ++i, pos += 2) {
      out.push_back(Finding{type, pos, pos + 1,
                            type == T::CUSTOM ? std::optional<std::string>("label " + std::to_string(i))
                                              : std::nullopt});
    }
  }
  return out;
}

struct ScoreCase {
  std::initializer_list<std::pair<T, int>> counts;
  int expected;
};

TEST(LeakScore, WorkedValues) {
  const ScoreCase cases[] = {
      {{}, 100},
      {{{T::IP_ADDRESS, 1}}, 90},
      {{{T::EMAIL, 1}}, 88},
      {{{T::EMAIL, 2}}, 85},
      {{{T::EMAIL, 1}, {T::PHONE, 1}}, 85},
      {{{T::PHONE, 1}, {T::EMAIL, 1}}, 85},
      {{{T::CUSTOM, 1}}, 65},
      {{{T::CUSTOM, 2}}, 62},  // custom findings count together whatever their labels
      {{{T::SSN, 1}, {T::CREDIT_CARD, 1}}, 45},
      {{{T::JWT, 3}, {T::IP_ADDRESS, 2}}, 49},
      {{{T::EMAIL, 1}, {T::API_KEY, 1}}, 42},
      {{{T::API_KEY, 1}, {T::SECRET, 1}}, 38},
      {{{T::PRIVATE_KEY, 1}}, 10},
      {{{T::PRIVATE_KEY, 1}, {T::EMAIL, 5}}, 0},
      {{{T::IP_ADDRESS, 31}}, 0},
      {{{T::IP_ADDRESS, 30}}, 3},
      {{{T::PRIVATE_KEY, 40}, {T::SECRET, 40}}, 0},
  };
  for (const ScoreCase& c : cases) {
    const auto findings = findings_of(c.counts);
    EXPECT_EQ(leak_score(findings), c.expected) << findings.size() << " findings";
  }
}

TEST(LeakScore, SingleFindingOfEachTypeScoresHundredMinusWeight) {
  const std::pair<T, int> weights[] = {
      {T::PRIVATE_KEY, 90}, {T::API_KEY, 55}, {T::CREDENTIAL, 55}, {T::SSN, 45},
      {T::JWT, 40},         {T::CREDIT_CARD, 40}, {T::CUSTOM, 35}, {T::SECRET, 30},
      {T::EMAIL, 12},       {T::PHONE, 12},   {T::IP_ADDRESS, 10},
  };
  for (const auto& [type, weight] : weights) {
    EXPECT_EQ(finding_weight(type), weight);
    const auto findings = findings_of({{type, 1}});
    EXPECT_EQ(leak_score(findings), 100 - weight) << finding_type_name(type);
  }
}

}  // namespace
}  // namespace quillet::core
