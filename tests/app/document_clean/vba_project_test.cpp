// Macro projects: the VBA scheme's decompression, the module list, and the
// check of a copy whose macros hold a value.
#include <gtest/gtest.h>

#include "app/document_clean/vba_project.hpp"
#include "app/file_clean/clean_file.hpp"
#include "app/package/zip_writer.hpp"
#include "tests/app/document_clean/document_test_support.hpp"
#include "tests/support/biff_builder.hpp"
#include "tests/support/compound_file_builder.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_files::Data;

// A container of the VBA scheme holding `text` as literals only (the
// scheme allows it), in chunks of 3,584 bytes.
std::string literal_container(std::string_view text) {
  std::string out = "\x01";
  for (std::size_t start = 0; start < text.size(); start += 3584) {
    const std::string_view piece = text.substr(start, 3584);
    std::string chunk;
    for (std::size_t i = 0; i < piece.size(); i += 8) {
      chunk += '\0';
      chunk += piece.substr(i, 8);
    }
    out += Data().u16(static_cast<std::uint16_t>(0xB000 | (chunk.size() - 1))).bytes + chunk;
  }
  return out;
}

TEST(VbaProject, DecompressesLiteralsCopiesAndRawChunks) {
  // "abc", then a copy of 6 bytes from 3 back.
  EXPECT_EQ(decompress_vba(std::string("\x01\x05\xB0\x08" "abc\x03\x20", 9)).value(), "abcabcabc");
  const std::string text(5000, 'x');
  EXPECT_EQ(decompress_vba(literal_container(text)).value(), text);
  // A chunk kept raw: 4,096 bytes as they are.
  const std::string raw(4096, 'r');
  EXPECT_EQ(decompress_vba("\x01" + Data().u16(0x3FFF).bytes + raw).value(), raw);

  struct Damaged {
    std::string what;
    std::string container;
  };
  const std::vector<Damaged> damaged = {
      {"no signature byte", "\x02\x05\xB0\x08"},
      {"a chunk's signature", std::string("\x01\x05\x70\x08" "abc\x03\x20", 9)},
      {"a copy before the chunk's start", std::string("\x01\x03\xB0\x01\x03\x20", 6)},
      {"a copy cut short", std::string("\x01\x04\xB0\x08" "abc\x03", 8)},
  };
  for (const auto& c : damaged) EXPECT_FALSE(decompress_vba(c.container).ok()) << c.what;
  // Cut anywhere, a container reads without fault.
  const std::string whole = literal_container("Sub Main()\r\nEnd Sub\r\n");
  for (std::size_t size = 0; size < whole.size(); ++size) (void)decompress_vba(whole.substr(0, size));
}

// A project with one module whose source follows `cache` bytes of compiled
// code (`declared_cache` as its module list says). Its streams are made longer than 4,096 bytes (a long description,
// a long cache) so that the test file keeps them out of its mini stream
// without padding them.
std::string project(const std::string& source, std::size_t cache = 4096, std::size_t declared_cache = 4096) {
  std::string dir;
  dir += Data().u16(0x0009).u32(4).u32(1).u16(2).bytes;  // the version: 6 bytes after its size
  const std::string description(4200, 'd');
  dir += Data().u16(0x0005).u32(4200).raw(description).bytes;
  dir += Data().u16(0x0019).u32(7).raw("Module1").bytes;
  dir += Data().u16(0x001A).u32(7).raw("Module1").bytes;
  dir += Data().u16(0x0032).u32(14).raw(std::string_view("M\0o\0d\0u\0l\0e\0" "1\0", 14)).bytes;
  dir += Data().u16(0x0031).u32(4).u32(static_cast<std::uint32_t>(declared_cache)).bytes;
  dir += Data().u16(0x002B).u32(0).bytes;
  dir += Data().u16(0x0010).u32(0).bytes;
  return testing_files::compound_file_of(
      {{"dir", literal_container(dir)}, {"Module1", std::string(cache, '\x07') + literal_container(source)}});
}

const std::string SECRET_MACRO =
    "Sub Connect()\r\n  conn = \"Provider=SQLOLEDB;Server=db;User ID=sa;Password=Sup3rS3cret!\"\r\nEnd Sub\r\n";

TEST(VbaProject, ReadsEveryModulesSource) {
  auto sources = vba_module_sources(project(SECRET_MACRO));
  ASSERT_TRUE(sources.ok()) << sources.error();
  EXPECT_EQ(*sources, std::vector<std::string>{SECRET_MACRO});
  EXPECT_FALSE(vba_module_sources(project(SECRET_MACRO, 4096, 1u << 20)).ok()) << "the source's offset is past its stream";
  EXPECT_FALSE(vba_module_sources("not a compound file").ok());
}

// The copy keeps the macros as they are: one whose macros hold a password
// is not written, and says where the password is.
TEST(VbaProject, MacrosThatHoldAValueStopTheCopy) {
  auto workbook = [](const std::string& macros) {
    auto writer = ZipWriter::create();
    EXPECT_TRUE(writer->add("xl/workbook.xml", "<workbook><sheets/></workbook>", {}).ok());
    EXPECT_TRUE(writer->add("xl/vbaProject.bin", macros, {}).ok());
    return writer->finish().value();
  };
  testing_files::TempDir dir;
  testing_files::write_bytes(dir / "book.xlsm", workbook(project(SECRET_MACRO)));
  auto refused = clean_file(dir / "book.xlsm", 50, core::RedactionMode::Mask, {}, available_cleaners());
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(),
            "couldn't clean this file completely: 1 leak could not be removed (1 in xl/vbaProject.bin (macros)). "
            "No copy was written.");

  const std::string plain = project("Sub Main()\r\n  MsgBox \"Hello\"\r\nEnd Sub\r\n");
  testing_files::write_bytes(dir / "plain.xlsm", workbook(plain));
  auto cleaned = clean_file(dir / "plain.xlsm", 50, core::RedactionMode::Mask, {}, available_cleaners());
  ASSERT_TRUE(cleaned.ok()) << cleaned.error();
  EXPECT_EQ(testing_documents::entry_content(
                testing_documents::package_entries(testing_files::read_bytes(cleaned->output_path)), "xl/vbaProject.bin"),
            plain);
}

}  // namespace
}  // namespace quillet
