// Text drawn by EMF, EMF+ and WMF records: found however it is split into
// records, and blanked in place.
#include <gtest/gtest.h>

#include "app/document_clean/metafile_text.hpp"
#include "quillet/core/detect.hpp"
#include "tests/support/biff_builder.hpp"
#include "tests/support/compound_file_builder.hpp"

namespace quillet {
namespace {

using testing_files::Data;

// Each character becomes its byte followed by a zero byte, the little-endian UTF-16 of EMF
// strings: "Hi" gives 48 00 69 00. This holds for ASCII only.
std::string utf16(std::string_view ascii) {
  std::string out;
  for (const char c : ascii) out += {c, '\0'};
  return out;
}

// The size field counts the whole record, so the 8 bytes of type and size are added. Callers pad
// their data to four bytes themselves.
std::string emf_record(std::uint32_t type, const std::string& data) {
  return Data().u32(type).u32(static_cast<std::uint32_t>(8 + data.size())).raw(data).bytes;
}

// EMR_EXTTEXTOUTW of `text` at (x, y), each character `advance` wide.
std::string text_out(std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t advance = 10) {
  // Zero bytes fill the string to a multiple of four so that the advances after it are aligned:
  // "ann" takes 6 bytes and is stored in 8. The length field still counts 3 characters.
  std::string string = utf16(text);
  string.resize((string.size() + 3) / 4 * 4, '\0');
  Data dx;
  for (std::size_t i = 0; i < text.size(); ++i) dx.u32(advance);
  const auto length = static_cast<std::uint32_t>(text.size());
  // Offsets count from the start of the record, with the 8 bytes emf_record puts in front: 8 + 16
  // + 12 + 8 + 12 + 16 + 4 = 76 is where the string begins. By the same count the field with the
  // string's offset is at byte 48, which the damage test overwrites.
  const std::string data = Data()
                               .raw(std::string(16, '\0'))  // bounds
                               .u32(1).u32(0).u32(0)        // graphics mode, scales
                               .u32(static_cast<std::uint32_t>(x)).u32(static_cast<std::uint32_t>(y))
                               .u32(length).u32(76).u32(0)  // characters, their offset, options
                               .raw(std::string(16, '\0'))  // rectangle
                               .u32(76 + static_cast<std::uint32_t>(string.size()))
                               .raw(string)
                               .raw(dx.bytes)
                               .bytes;
  return emf_record(84, data);
}

// An EMF+ DrawString record of `text`, in a comment record.
std::string plus_draw_string(std::string_view text) {
  const std::string string = utf16(text);
  const std::string data = Data().u32(0).u32(0).u32(static_cast<std::uint32_t>(text.size()))
                               .raw(std::string(16, '\0')).raw(string).bytes;
  // The first size counts the 12-byte header as well, the second the data alone. The comment
  // record around it adds 4 for the word ahead of the EMF+ data.
  const std::string plus = Data().u16(0x401C).u16(0).u32(static_cast<std::uint32_t>(12 + data.size()))
                               .u32(static_cast<std::uint32_t>(data.size())).raw(data).bytes;
  std::string padded = plus;
  padded.resize((padded.size() + 3) / 4 * 4, '\0');
  return emf_record(70, Data().u32(static_cast<std::uint32_t>(4 + padded.size())).u32(0x2B464D45).raw(padded).bytes);
}

// The header states its size as 108, so zeros must fill it to that length or the records would
// start in the wrong place. The end record's last field repeats its size, 8 + 12 = 20.
std::string emf(const std::string& records) {
  std::string header = Data().u32(1).u32(108).raw(std::string(32, '\0')).u32(0x464D4520).u32(0x10000).bytes;
  header.resize(108, '\0');
  return header + records + emf_record(14, Data().u32(0).u32(16).u32(20).bytes);
}

// A placeable WMF: its 22-byte header, the standard 18-byte one, records.
std::string wmf(const std::string& records) {
  const std::string placeable = Data().u32(0x9AC6CDD7).raw(std::string(18, '\0')).bytes;
  const std::string header = Data().u16(1).u16(9).u16(0x300).u32(0).u16(0).u32(0).u16(0).bytes;
  return placeable + header + records + Data().u32(3).u16(0).bytes;
}

// WMF counts sizes in 16-bit words, including the 6 bytes of size and function. Parameters need an
// even length, since the division drops an odd byte.
std::string wmf_record(std::uint16_t function, const std::string& parameters) {
  return Data().u32(static_cast<std::uint32_t>((6 + parameters.size()) / 2)).u16(function).raw(parameters).bytes;
}

// META_EXTTEXTOUT of 8-bit `text` with its advances, and META_TEXTOUT.
std::string wmf_ext_text_out(std::int16_t x, std::int16_t y, std::string_view text) {
  // An odd string gets a zero byte to fill its last word, but is counted without it: "Mail "
  // counts 5 and takes 6 bytes. WMF stores y before x.
  std::string string(text);
  if (string.size() % 2 != 0) string += '\0';
  Data dx;
  for (std::size_t i = 0; i < text.size(); ++i) dx.u16(10);
  return wmf_record(0x0A32, Data().u16(static_cast<std::uint16_t>(y)).u16(static_cast<std::uint16_t>(x))
                                .u16(static_cast<std::uint16_t>(text.size())).u16(0).raw(string).raw(dx.bytes).bytes);
}
std::string wmf_text_out(std::string_view text) {
  std::string string(text);
  if (string.size() % 2 != 0) string += '\0';
  return wmf_record(0x0521, Data().u16(static_cast<std::uint16_t>(text.size())).raw(string).u16(0).u16(0).bytes);
}

const ScanText SCAN = [](std::string_view text) { return core::scan_text(text, 50, {}); };

TEST(MetafileText, FindsTextHoweverItIsSplitAndBlanksItInPlace) {
  struct Case {
    std::string what;
    std::string picture;
    std::size_t findings;
    std::string kept;  // drawn text that must stay, as the file holds it
  };
  // Character i stands at x = 100 + 10 * i and is 10 wide, so each record begins where the one
  // before it ends. The centred halves meet too: 7 characters around 125 reach from 90 to 160, 8
  // around 200 from 160 to 240.
  std::string per_character;
  for (std::size_t i = 0; i < std::string_view("ann@example.com").size(); ++i) {
    per_character += text_out(static_cast<std::int32_t>(100 + 10 * i), 50, std::string(1, "ann@example.com"[i]));
  }
  // Centred text: the reference point is the middle of the string.
  const std::string centred = emf_record(22, Data().u32(6).bytes) + text_out(125, 50, "ann@exa") +
                              text_out(200, 50, "mple.com");
  // "Owner:" ends at x = 70, a gap of 10 or 30 before the address, and must stay out of the
  // finding. Text at y = 50 and y = 90 is not joined, so neither half is blanked.
  const std::vector<Case> cases = {
      {"one record", emf(text_out(10, 50, "Owner: ann@example.com")), 1, utf16("Owner: ")},
      {"a word per record, on one line", emf(text_out(10, 50, "Owner:") + text_out(80, 50, "ann@example.com")), 1,
       utf16("Owner:")},
      {"a character per record", emf(text_out(10, 50, "Owner:") + per_character), 1, utf16("Owner:")},
      {"centred halves", emf(centred), 1, ""},
      {"lines apart are apart", emf(text_out(10, 50, "ann@") + text_out(10, 90, "example.com")), 0,
       utf16("example.com")},
      {"EMF+ and the plain records that repeat it count once",
       emf(plus_draw_string("Mail bob@example.org") + text_out(10, 50, "Mail bob@example.org")), 1, utf16("Mail ")},
      {"WMF, with and without advances",
       wmf(wmf_ext_text_out(10, 50, "Mail ") + wmf_ext_text_out(60, 50, "cat@example.net") +
           wmf_text_out("dee@example.org")),
       2, "Mail "},
      {"not a metafile", "Owner: ann@example.com", 0, "Owner: ann@example.com"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const BlankedMetafile blanked = blank_metafile_text(c.picture, SCAN);
    EXPECT_EQ(blanked.findings.size(), c.findings);
    // Records refer to each other's places by size and offset, so blanked text must take exactly
    // the room it had.
    EXPECT_EQ(blanked.bytes.size(), c.picture.size());
    EXPECT_NE(blanked.bytes.find(c.kept), std::string::npos);
    // Both encodings are searched, as EMF holds the text in UTF-16 and the WMF case in single
    // bytes. Cases without findings keep their text.
    for (const std::string_view value : {"ann", "example", "bob@", "cat@", "dee@"}) {
      if (c.findings == 0) break;
      EXPECT_EQ(blanked.bytes.find(utf16(value)), std::string::npos) << value;
      EXPECT_EQ(blanked.bytes.find(value), std::string::npos) << value;
    }
    // Read again, the blanked picture holds nothing more.
    EXPECT_TRUE(blank_metafile_text(blanked.bytes, SCAN).findings.empty());
  }
}

TEST(MetafileText, DamagedRecordsAreReadUpToTheDamage) {
  const std::string good = text_out(10, 50, "ann@example.com");
  std::string string_outside = text_out(10, 50, "bob@example.org");
  testing_files::put32(string_outside, 48, 4000);  // the string's offset, past the record
  std::string too_long = text_out(10, 90, "cat@example.net");
  testing_files::put32(too_long, 4, 1u << 30);  // a size past the end of the file
  // Only the first address is found: the second record's string lies outside it, and the third
  // claims 1,073,741,824 bytes.
  const BlankedMetafile blanked = blank_metafile_text(emf(good + string_outside + too_long), SCAN);
  EXPECT_EQ(blanked.findings.size(), 1u);
  EXPECT_EQ(blanked.bytes.find(utf16("ann@")), std::string::npos);
  // A file cut short anywhere reads without fault.
  const std::string whole = emf(good + plus_draw_string("Mail bob@example.org"));
  // Steps of 7 against four-byte fields make the cuts fall at different places within a field.
  // Nothing is compared; each call only has to return.
  for (std::size_t size = 0; size < whole.size(); size += 7) {
    blank_metafile_text(std::string_view(whole).substr(0, size), SCAN);
  }
}

}  // namespace
}  // namespace quillet
