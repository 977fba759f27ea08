// Small helpers over qpdf's object model shared by the walker and the fonts.
#pragma once

#include "app/pdf_clean/qpdf.hpp"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace quillet::pdf {

// An indirect object's number and generation.
struct ObjectId {
  std::uint32_t number = 0;
  std::uint16_t generation = 0;

  friend auto operator<=>(const ObjectId&, const ObjectId&) = default;
};

ObjectId object_id(const QPDFObjectHandle& object);

// Integers widen from 64 bits; reals are taken at 32-bit float precision,
// the precision the content model keeps for them. Anything else is nothing.
std::optional<double> number_of(QPDFObjectHandle object);

// The value of `key` in `dict`, an indirect reference followed; a null
// object when `dict` is no dictionary or lacks the key.
QPDFObjectHandle resolved_key(QPDFObjectHandle dict, const std::string& key);

}  // namespace quillet::pdf
