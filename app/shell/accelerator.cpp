/*
 * Turns shortcut text into modifier flags plus an upper-case key, and writes those back in three
 * spellings. Parsing splits at each plus sign, reads every part but the last as a modifier, and
 * refuses the text with a reason at the first rule it breaks. The writers check nothing themselves
 * and rely on a key that parsing accepted.
 */
#include "app/shell/accelerator.hpp"

#include <vector>

#include "app/text/ascii.hpp"

namespace quillet {
namespace {

std::string upper(std::string_view text) {
  std::string out;
  for (char c : text) out += ascii_upper(c);
  return out;
}

bool is_key(const std::string& key) {
  if (key.size() == 1) return (key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9');
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return false;
  int number = 0;
  for (std::size_t i = 1; i < key.size(); ++i) {
    if (key[i] < '0' || key[i] > '9') return false;
    number = number * 10 + (key[i] - '0');
  }
  // F01 is refused so that each function key has one spelling. F0 and F13 fail too.
  return key[1] != '0' && number >= 1 && number <= 12;
}

}  // namespace

core::Result<Accelerator> parse_accelerator(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The loop yields at least one part, even for empty text, so parts.back() below is valid.
  // "Ctrl+" ends in an empty part, which is_key refuses.
  for (;;) {
    const std::size_t plus = text.find('+', start);
    parts.push_back(upper(text.substr(start, plus == std::string_view::npos ? text.npos : plus - start)));
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  const auto refuse = [&](const std::string& why) {
    return core::make_error("not a shortcut: \"" + std::string(text) + "\" (" + why + ")");
  };
  Accelerator accelerator;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string& part = parts[i];
    bool* flag = part == "CTRL" || part == "CONTROL" ? &accelerator.ctrl
                 : part == "ALT"                     ? &accelerator.alt
                 : part == "SHIFT"                   ? &accelerator.shift
                 : part == "SUPER" || part == "META" ? &accelerator.super
                                                     : nullptr;
    if (flag == nullptr) return refuse("unknown modifier " + part);
    // Aliases share a flag, so "Ctrl+Control+V" counts as a repeat.
    if (*flag) return refuse(part + " given twice");
    *flag = true;
  }
  accelerator.key = parts.back();
  if (!is_key(accelerator.key)) return refuse("the key must be a letter, a digit or F1 to F12");
  if (!accelerator.ctrl && !accelerator.alt && !accelerator.super) return refuse("it needs Ctrl, Alt or Super");
  return accelerator;
}

std::string format_accelerator(const Accelerator& accelerator) {
  std::string out;
  if (accelerator.ctrl) out += "Ctrl+";
  if (accelerator.alt) out += "Alt+";
  if (accelerator.shift) out += "Shift+";
  if (accelerator.super) out += "Super+";
  return out + accelerator.key;
}

// Modifiers keep a fixed order, whatever order was typed: "Super+Ctrl+V" becomes "CTRL+LOGO+v".
std::string portal_trigger(const Accelerator& accelerator) {
  std::string out;
  if (accelerator.ctrl) out += "CTRL+";
  if (accelerator.alt) out += "ALT+";
  if (accelerator.shift) out += "SHIFT+";
  if (accelerator.super) out += "LOGO+";
  return out + x11_keysym_name(accelerator);
}

std::string x11_keysym_name(const Accelerator& accelerator) {
  // Only single-character keys are lowered; F5 keeps its capital.
  if (accelerator.key.size() == 1) return std::string(1, ascii_lower(accelerator.key[0]));
  return accelerator.key;
}

}  // namespace quillet
