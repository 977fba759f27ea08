/*
 * Finds the strings that EMF and WMF text records draw and overwrites what a scan finds in them
 * with spaces, keeping the byte count. A reader walks the records and gathers runs, which hold
 * only absolute offsets into the file and, where known, a position. The runs are then joined into
 * one UTF-8 text with a map from each of its bytes back to the file bytes it came from, and
 * findings follow that map into the output. Plain and EMF+ runs go through these steps separately
 * but are blanked in the same copy.
 */
#include "app/document_clean/metafile_text.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/document_clean/blank_thumbnail.hpp"
#include "app/io/file_name.hpp"
#include "app/text/byte_reader.hpp"
#include "app/text/utf8.hpp"

namespace quillet {
namespace {

// One string a text record draws.
struct Run {
  std::size_t offset = 0;  // of its first code unit in the file
  std::size_t units = 0;
  bool wide = false;  // UTF-16LE, else 8-bit
  // Where it is drawn, when its advance widths are known.
  bool placed = false;
  // x is the left edge once alignment is applied, in the same units as the advances, so
  // separator() can compare neighbouring runs directly.
  double x = 0, y = 0, width = 0;
  bool at_current_position = false;  // drawn where the last one ended
};

constexpr std::uint32_t TA_UPDATECP = 1, TA_RIGHT = 2, TA_CENTER = 6;

// Keeps a view of the file, so the file must outlive it. One of emf() or wmf() fills the runs in
// record order, which join() relies on to compare each run with the one before.
struct Reader {
  explicit Reader(std::string_view file) : bytes(file) {}

  std::string_view bytes;
  // Set by the latest text alignment record and used for the text records after it; 0 is
  // left-aligned.
  std::uint32_t align = 0;
  std::vector<Run> runs;       // the plain records
  std::vector<Run> plus_runs;  // EMF+ records

  std::uint32_t u32(std::size_t at) const {
    // The offset is clamped because substr() throws when it starts past the end, and offsets here
    // come from the file.
    ByteReader reader(bytes.substr(std::min(at, bytes.size())));
    return reader.u32();
  }
  std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
  std::uint16_t u16(std::size_t at) const {
    ByteReader reader(bytes.substr(std::min(at, bytes.size())));
    return reader.u16();
  }
  std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }

  // A string of `units` code units at `at`, inside [begin, end).
  bool fits(std::size_t at, std::size_t units, bool wide, std::size_t end) const {
    // The order matters: `end - at` is unsigned and would wrap if `at` were past `end`. Dividing
    // the room left, rather than doubling `units`, cannot overflow: 10 bytes hold at most 5 wide
    // units.
    return at <= end && units <= (end - at) / (wide ? 2 : 1);
  }

  // Places `run` from its reference point and the advances at `dx` (32-bit
  // in EMF, 16-bit in WMF), as the text alignment in force says.
  void place(Run& run, double x, double y, std::size_t dx, std::size_t dx_size, std::size_t dx_step,
             std::size_t end) {
    // Set before the early return, so runs without advance widths can still be joined when both
    // continue from the current position.
    run.at_current_position = (align & TA_UPDATECP) != 0;
    if (dx == 0 || dx > end || run.units > (end - dx) / dx_step) return;
    double width = 0;
    for (std::size_t i = 0; i < run.units; ++i) {
      width += dx_size == 4 ? static_cast<double>(i32(dx + i * dx_step)) : static_cast<double>(i16(dx + i * dx_step));
    }
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so both bits are masked and compared as a
    // whole. With x = 100 and a width of 40, the left edge is 80 when centred, 60 when
    // right-aligned and 100 otherwise.
    const std::uint32_t horizontal = align & TA_CENTER;
    run.placed = true;
    run.x = horizontal == TA_CENTER ? x - width / 2 : horizontal == TA_RIGHT ? x - width : x;
    run.y = y;
    run.width = width;
  }

  // An EmrText object at `text` of the record [record, end).
  void emr_text(std::size_t record, std::size_t text, std::size_t end, bool wide) {
    constexpr std::uint32_t ETO_NO_RECT = 0x100, ETO_PDY = 0x2000;
    Run run;
    run.units = u32(text + 8);
    run.offset = record + u32(text + 12);
    run.wide = wide;
    const std::uint32_t options = u32(text + 16);
    if (!fits(run.offset, run.units, wide, end)) return;
    // The 16-byte bounding rectangle is absent under ETO_NO_RECT, which moves the field holding
    // the advances' offset from 36 to 20.
    const std::size_t dx_field = text + ((options & ETO_NO_RECT) != 0 ? 20 : 36);
    const std::uint32_t dx = u32(dx_field);
    // String and advance offsets count from the record, not from the text object. With ETO_PDY
    // each advance is an x and y pair, so the step is 8 and only the x is summed.
    place(run, i32(text), i32(text + 4), dx == 0 ? 0 : record + dx, 4, (options & ETO_PDY) != 0 ? 8 : 4, end);
    runs.push_back(run);
  }

  // Walks the EMF+ records packed in one comment record. No positions are read, so separator()
  // puts a new line between these runs.
  void emf_plus(std::size_t at, std::size_t end) {
    constexpr std::uint16_t DRAW_STRING = 0x401C, DRAW_DRIVER_STRING = 0x4036;
    constexpr std::uint32_t CMAP_LOOKUP = 1;
    while (at + 12 <= end) {
      const std::uint16_t type = u16(at);
      const std::uint32_t size = u32(at + 4);
      // A size below the 12-byte header would stall or misalign the walk; runs already gathered
      // are kept.
      if (size < 12 || size > end - at) return;
      const std::size_t data = at + 12;
      const std::size_t record_end = at + size;
      if (type == DRAW_STRING) {
        Run run{data + 28, u32(data + 8), true};
        if (fits(run.offset, run.units, true, record_end)) plus_runs.push_back(run);
      } else if (type == DRAW_DRIVER_STRING && (u32(data + 4) & CMAP_LOOKUP) != 0) {
        Run run{data + 16, u32(data + 12), true};
        if (fits(run.offset, run.units, true, record_end)) plus_runs.push_back(run);
      }
      at = record_end;
    }
  }

  void emf() {
    constexpr std::uint32_t SET_TEXT_ALIGN = 22, COMMENT = 70, EXT_TEXT_OUT_A = 83, EXT_TEXT_OUT_W = 84,
                            POLY_TEXT_OUT_A = 96, POLY_TEXT_OUT_W = 97, SMALL_TEXT_OUT = 108, END_OF_FILE = 14;
    constexpr std::uint32_t EMF_PLUS = 0x2B464D45;  // "EMF+"
    for (std::size_t at = 0; at + 8 <= bytes.size();) {
      const std::uint32_t type = u32(at);
      const std::uint32_t size = u32(at + 4);
      // The size must cover the type and size fields, or a size of 0 would repeat the same record
      // forever.
      if (size < 8 || size % 4 != 0 || size > bytes.size() - at) return;
      const std::size_t end = at + size;
      switch (type) {
        case SET_TEXT_ALIGN:
          align = u32(at + 8);
          break;
        case EXT_TEXT_OUT_A:
        case EXT_TEXT_OUT_W:
          // 76 is the 36 bytes before the text object plus its 40 with a rectangle, the last field
          // being the advances' offset.
          if (size >= 76) emr_text(at, at + 36, end, type == EXT_TEXT_OUT_W);
          break;
        case POLY_TEXT_OUT_A:
        case POLY_TEXT_OUT_W: {
          const std::uint32_t count = u32(at + 36);
          // The record's end bounds the loop as well as `count`: a 120-byte record gives at most
          // two 40-byte objects.
          for (std::size_t i = 0; i < count && at + 40 + (i + 1) * 40 <= end; ++i) {
            emr_text(at, at + 40 + i * 40, end, type == POLY_TEXT_OUT_W);
          }
          break;
        }
        case SMALL_TEXT_OUT: {
          constexpr std::uint32_t ETO_NO_RECT = 0x100, ETO_SMALL_CHARS = 0x200;
          const std::uint32_t options = u32(at + 20);
          Run run{at + ((options & ETO_NO_RECT) != 0 ? 36u : 52u), u32(at + 16), (options & ETO_SMALL_CHARS) == 0};
          if (fits(run.offset, run.units, run.wide, end)) runs.push_back(run);
          break;
        }
        case COMMENT:
          // The comment's data size counts from the identifier at 12, so the EMF+ records start at
          // 16 and end at 12 plus that size, or at the record's end if sooner.
          if (size >= 16 && u32(at + 12) == EMF_PLUS) emf_plus(at + 16, std::min<std::size_t>(end, at + 12 + u32(at + 8)));
          break;
        case END_OF_FILE:
          return;
        default:
          break;
      }
      at = end;
    }
  }

  void wmf(std::size_t at) {
    constexpr std::uint16_t END_OF_FILE = 0, SET_TEXT_ALIGN = 0x012E, TEXT_OUT = 0x0521, EXT_TEXT_OUT = 0x0A32;
    constexpr std::uint16_t ETO_OPAQUE = 2, ETO_CLIPPED = 4;
    at += 2 * std::size_t{u16(at + 2)};  // the header's size, in 16-bit words
    while (at + 6 <= bytes.size()) {
      // Sizes are in 16-bit words; 64 bits keep the doubling from overflowing.
      const std::uint64_t size = 2 * std::uint64_t{u32(at)};
      const std::uint16_t function = u16(at + 4);
      if (function == END_OF_FILE || size < 6 || size > bytes.size() - at) return;
      const std::size_t end = at + static_cast<std::size_t>(size);
      if (function == SET_TEXT_ALIGN) {
        align = u16(at + 6);
      } else if (function == TEXT_OUT) {
        Run run{at + 8, u16(at + 6), false};
        if (fits(run.offset, run.units, false, end)) runs.push_back(run);
      } else if (function == EXT_TEXT_OUT) {
        const std::uint16_t options = u16(at + 12);
        Run run{at + 14 + ((options & (ETO_OPAQUE | ETO_CLIPPED)) != 0 ? 8u : 0u), u16(at + 10), false};
        if (fits(run.offset, run.units, false, end)) {
          // The string is padded to an even length: after 5 characters the advances start 6 bytes
          // on.
          const std::size_t dx = run.offset + run.units + run.units % 2;
          // WMF stores y before x.
          place(run, i16(at + 8), i16(at + 6), dx, 2, 2, end);
          runs.push_back(run);
        }
      }
      at = end;
    }
  }
};

// The runs' text, each UTF-8 byte with the bytes of the file it was read from.
struct JoinedText {
  std::string text;
  struct Source {
    std::size_t offset = 0;
    std::size_t size = 0;  // 0: a separator of ours
    bool wide = false;
  };
  std::vector<Source> sources;  // one per byte of text
};

// What goes between two runs: nothing when the second goes on where the
// first ended, a space for the gap between words, else a new line.
std::string_view separator(const Run& before, const Run& after) {
  if (before.at_current_position && after.at_current_position) return "";
  if (!before.placed || !after.placed || before.units == 0) return "\n";
  // The mean advance per unit scales the limits below. For 5 units 50 wide it is 10: a gap up to 2
  // joins, one below 30 gives a space, and a baseline shift over 5 starts a new line.
  const double advance = std::max(1.0, std::abs(before.width) / static_cast<double>(before.units));
  if (std::abs(after.y - before.y) > advance / 2) return "\n";
  const double gap = after.x - (before.x + before.width);
  if (std::abs(gap) <= advance / 5) return "";
  if (gap > 0 && gap < 3 * advance) return " ";
  return "\n";
}

// The UTF-16LE code unit at `at`.
char32_t unit16(std::string_view bytes, std::size_t at) {
  return static_cast<char32_t>(static_cast<unsigned char>(bytes[at])) |
         (static_cast<char32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8);
}

JoinedText join(std::string_view bytes, const std::vector<Run>& runs) {
  JoinedText joined;
  const auto add = [&joined](std::string_view text, JoinedText::Source source) {
    joined.text += text;
    joined.sources.insert(joined.sources.end(), text.size(), source);
  };
  for (std::size_t index = 0; index < runs.size(); ++index) {
    const Run& run = runs[index];
    if (index > 0) add(separator(runs[index - 1], run), {});
    for (std::size_t unit = 0; unit < run.units; ++unit) {
      const std::size_t at = run.offset + unit * (run.wide ? 2 : 1);
      std::string character;
      std::size_t size = 1;
      if (!run.wide) {
        append_utf8(character, static_cast<unsigned char>(bytes[at]));  // read as Latin-1
      } else {
        char32_t code = unit16(bytes, at);
        size = 2;
        // A surrogate pair becomes one character with a 4-byte source: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600. Both units are consumed.
        if (code >= 0xD800 && code < 0xDC00 && unit + 1 < run.units) {
          const char32_t low = unit16(bytes, at + 2);
          if (low >= 0xDC00 && low < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            size = 4;
            ++unit;
          }
        }
        append_utf8(character, code);
      }
      add(character, {at, size, run.wide});
    }
  }
  return joined;
}

// Scans `runs` and blanks what is found in `out`; answers the findings.
std::vector<core::Finding> blank(std::string_view bytes, const std::vector<Run>& runs, const ScanText& scan,
                                 std::string& out) {
  if (runs.empty()) return {};
  const JoinedText joined = join(bytes, runs);
  std::vector<core::Finding> found = scan(joined.text);
  for (const core::Finding& finding : found) {
    for (std::size_t at = finding.start; at < finding.end && at < joined.sources.size(); ++at) {
      const JoinedText::Source& source = joined.sources[at];
      for (std::size_t byte = 0; byte < source.size; ++byte) {
        // A wide space is 0x20 then 0x00, so odd bytes become zero. Separators have size 0 and
        // write nothing, and bytes sharing a source just repeat the same write.
        out[source.offset + byte] = source.wide && byte % 2 == 1 ? '\0' : ' ';
      }
    }
  }
  return found;
}

}  // namespace

bool is_metafile(std::string_view name) {
  const std::string extension = lower_case_extension(std::filesystem::path(name));
  return extension == "emf" || extension == "wmf";
}

namespace {
constexpr std::uint32_t EMF_HEADER = 1, EMF_SIGNATURE = 0x464D4520;  // " EMF"
constexpr std::uint32_t PLACEABLE_WMF = 0x9AC6CDD7;
}  // namespace

bool is_metafile_content(std::string_view first_bytes) {
  Reader reader(first_bytes);
  // The signature at 40 is why 44 bytes are needed. The last case is a WMF without the placeable
  // header: type 1 or 2, then a header size of 9 words.
  return (reader.u32(0) == EMF_HEADER && reader.u32(40) == EMF_SIGNATURE) || reader.u32(0) == PLACEABLE_WMF ||
         ((reader.u16(0) == 1 || reader.u16(0) == 2) && reader.u16(2) == 9);
}

BlankedMetafile blank_metafile_text(std::string_view bytes, const ScanText& scan) {
  Reader reader(bytes);
  if (reader.u32(0) == EMF_HEADER && reader.u32(40) == EMF_SIGNATURE) {
    reader.emf();
  } else if (reader.u32(0) == PLACEABLE_WMF) {
    // The placeable header takes 22 bytes, and the ordinary WMF header follows it.
    reader.wmf(22);
  } else if ((reader.u16(0) == 1 || reader.u16(0) == 2) && reader.u16(2) == 9) {
    reader.wmf(0);
  }
  BlankedMetafile blanked{std::string(bytes), {}};
  // Both passes scan the original bytes and write to the copy, so the first can't hide text from
  // the second.
  std::vector<core::Finding> plain = blank(bytes, reader.runs, scan, blanked.bytes);
  std::vector<core::Finding> plus = blank(bytes, reader.plus_runs, scan, blanked.bytes);
  // A picture with EMF+ records mostly draws its text twice, once for
  // either kind of reader: its findings are those of the kind that found more.
  blanked.findings = plain.size() >= plus.size() ? std::move(plain) : std::move(plus);
  return blanked;
}

EntryRewrite metafile_rewrite(std::string_view name, TextCleaner& cleaner) {
  if (!is_metafile(name) || is_thumbnail(name)) return {};
  // The cleaner is held by reference and must outlive the returned rewrite. The bytes are already
  // blanked when remove() gets each finding.
  return [&cleaner](std::string_view content) -> core::Result<std::string> {
    BlankedMetafile blanked =
        blank_metafile_text(content, [&cleaner](std::string_view text) { return cleaner.scan(text); });
    for (const core::Finding& finding : blanked.findings) cleaner.remove(finding, PICTURE_PLACE);
    return std::move(blanked.bytes);
  };
}

}  // namespace quillet
