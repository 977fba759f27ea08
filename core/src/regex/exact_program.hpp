// The instruction program the exact matcher runs: a Thompson NFA written out
// as a flat array, built from the syntax tree by compile_exact().
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "regex/code_point_set.hpp"

namespace quillet::core::regex {

enum class Op : std::uint8_t {
  CHAR,    // consume code point `arg`
  SET,     // consume one member of classes[arg]
  ASSERT,  // go on when the position has any of the CONTEXT_* bits in `arg`
  SAVE,    // record the position in capture slot `arg`
  SPLIT,   // try `next` first, then `arg`
  MATCH,
};

struct Inst {
  Op op = Op::MATCH;
  std::uint32_t next = 0;
  std::uint32_t arg = 0;
};

// What holds at a position between two characters; ASSERT tests these bits.
inline constexpr std::uint32_t CONTEXT_TEXT_START = 1u << 0;
inline constexpr std::uint32_t CONTEXT_TEXT_END = 1u << 1;
inline constexpr std::uint32_t CONTEXT_LINE_START = 1u << 2;
inline constexpr std::uint32_t CONTEXT_LINE_END = 1u << 3;
inline constexpr std::uint32_t CONTEXT_WORD_BOUNDARY = 1u << 4;
inline constexpr std::uint32_t CONTEXT_NOT_WORD_BOUNDARY = 1u << 5;

// A class with its ASCII part as a bitmap, so most tests skip the search.
struct CharClass {
  std::array<std::uint64_t, 2> ascii{};
  std::shared_ptr<const CodePointSet> set;

  bool contains(char32_t c) const {
    if (c < 0x80) return ((ascii[c >> 6] >> (c & 63)) & 1) != 0;
    return set->contains(c);
  }
};

struct ExactProgram {
  std::vector<Inst> insts;
  std::vector<CharClass> classes;
  std::uint32_t start = 0;
  std::size_t capture_count = 0;
  bool uses_word_boundary = false;      // any \b or \B
  bool uses_not_word_boundary = false;  // \B in particular

  // Where a match can begin, for skipping ahead while no thread is alive.
  // Every match starts at offset 0 of the text.
  bool anchored = false;
  // Every match starts with a character whose first UTF-8 byte is marked
  // here; meaningless when `can_start_empty`.
  std::array<bool, 256> first_bytes{};
  bool can_start_empty = false;
  // A CONTEXT_* bit that must hold wherever a match starts (the \b of
  // "\bword"), or 0.
  std::uint32_t start_context = 0;
};

}  // namespace quillet::core::regex
