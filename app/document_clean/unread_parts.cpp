#include "app/document_clean/unread_parts.hpp"

#include <filesystem>
#include <optional>

#include "app/io/file_name.hpp"
#include "app/package/ooxml_package.hpp"

namespace quillet {
namespace {

bool is_picture(std::string_view bytes) {
  const auto starts = [bytes](std::string_view magic) { return bytes.starts_with(magic); };
  return starts("\x89PNG\r\n\x1A\n") || starts("\xFF\xD8\xFF") || starts("GIF87a") || starts("GIF89a") ||
         starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4)) ||
         (starts("RIFF") && bytes.substr(8).starts_with("WEBP")) ||
         (starts("BM") && bytes.size() >= 14);
}

// Fonts: TrueType and OpenType by their magic; Word's embedded fonts are
// obfuscated (their first 32 bytes scrambled), and known by name.
bool is_font(std::string_view name, std::string_view bytes) {
  const std::string extension = lower_case_extension(std::filesystem::path(name));
  if (extension == "odttf" || extension == "fntdata") return name.find("fonts/") != std::string_view::npos;
  if (extension != "ttf" && extension != "otf" && extension != "ttc") return false;
  return bytes.starts_with(std::string_view("\0\1\0\0", 4)) || bytes.starts_with("OTTO") ||
         bytes.starts_with("true") || bytes.starts_with("ttcf");
}

// The main document and the parts of it that it can't open without (its
// sheets, styles and shared strings): a copy without one of them is no
// document. Pictures, objects and the like it relates to may go.
core::Result<std::set<std::string, std::less<>>> essential_parts(const ZipArchive& archive) {
  std::set<std::string, std::less<>> essential;
  auto main = main_part(archive);
  if (!main.ok()) return essential;  // readers that need one say so themselves
  essential.insert(*main);
  auto related = read_relationships(archive, *main);
  if (!related.ok()) return core::make_error(related.error());
  for (const auto& [id, relationship] : *related) {
    const std::string_view type = relationship.type;
    const std::string_view kind = type.substr(type.rfind('/') + 1);
    for (const std::string_view needed :
         {"worksheet", "chartsheet", "dialogsheet", "xlMacrosheet", "sharedStrings", "styles"}) {
      if (kind == needed) essential.insert(relationship.target);
    }
  }
  return essential;
}

}  // namespace

bool is_xml_part(std::string_view name) { return name.ends_with(".xml") || name.ends_with(".rels"); }

bool holds_no_user_text(std::string_view name, std::string_view first_bytes) {
  if (first_bytes.empty()) return true;  // a folder, or a part of no bytes
  return is_picture(first_bytes) || is_font(name, first_bytes);
}

core::Result<std::set<std::string, std::less<>>> unread_parts(const ZipArchive& archive, const HasReader& has_reader) {
  std::set<std::string, std::less<>> unread;
  std::optional<std::set<std::string, std::less<>>> essential;
  for (std::size_t index = 0; index < archive.entry_count(); ++index) {
    auto entry = archive.entry(index);
    if (!entry.ok()) return core::make_error(entry.error());
    auto start = archive.read_start(index, PART_MAGIC_BYTES);
    if (!start.ok()) return core::make_error(entry->name + ": " + start.error());
    if (has_reader(entry->name, *start) || holds_no_user_text(entry->name, *start)) continue;
    if (!essential) {
      auto parts = essential_parts(archive);
      if (!parts.ok()) return core::make_error(parts.error());
      essential = std::move(parts).value();
    }
    if (essential->contains(entry->name)) {
      return core::make_error("the part " + entry->name + " is of a kind quillet can't read, and the file can't do without it");
    }
    unread.insert(entry->name);
  }
  return unread;
}

}  // namespace quillet
