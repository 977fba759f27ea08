// poppler runs in a child held to limits; past one, the answer is a message
// and the program itself is untouched.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/extract/pdf_text.hpp"
#include "tests/support/pdf_builder.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_files::fixture;

TEST(PdfTextLimits, TextWithinTheLimitsIsTheDocumentsText) {
  auto text = extract_pdf_text(fixture("letter.pdf"));
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_NE(text->find('@'), std::string::npos);
}

TEST(PdfTextLimits, PastALimitTheAnswerIsAMessage) {
  struct Case {
    const char* name;
    PdfTextLimits limits;
    std::string error;
  };
  const Case cases[] = {
      {"text", PdfTextLimits{std::uint64_t{1} << 30, std::chrono::seconds(30), 10}, "its text is larger than 10 bytes"},
  };
  for (const Case& c : cases) {
    auto text = extract_pdf_text(fixture("letter.pdf"), c.limits);
    ASSERT_FALSE(text.ok()) << c.name;
    EXPECT_EQ(text.error(), c.error) << c.name;
  }
  // A locked document still answers poppler's own verdict through the child.
  auto locked = extract_pdf_text(fixture("locked.pdf"));
  ASSERT_FALSE(locked.ok());
  EXPECT_EQ(locked.error(), "the document is encrypted");
}

// The memory limit is on what poppler adds to the address space the child
// starts with: a parent as large as the window (WebKit reserves gigabytes)
// must not leave it none.
TEST(PdfTextLimits, TheMemoryLimitCountsFromTheParentsSize) {
  const std::size_t reserved = std::size_t{3} << 30;
  void* reservation = ::mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(reservation, MAP_FAILED);
  auto text = extract_pdf_text(fixture("letter.pdf"));
  ::munmap(reservation, reserved);
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_NE(text->find('@'), std::string::npos);
}

// Pages shared out between children, more children than pages too: the
// text is the one child's, page breaks included; a child's verdict and the
// text limit hold for all of them together.
TEST(PdfTextLimits, PagesSharedBetweenChildrenGiveTheSameText) {
  auto one = extract_pdf_text(fixture("pdf/letter.pdf"), PdfTextLimits{.workers = 1});
  ASSERT_TRUE(one.ok()) << one.error();
  ASSERT_NE(one->find('\n'), std::string::npos);
  for (unsigned workers = 2; workers <= 4; ++workers) {
    SCOPED_TRACE(workers);
    auto shared = extract_pdf_text(fixture("pdf/letter.pdf"), PdfTextLimits{.workers = workers});
    ASSERT_TRUE(shared.ok()) << shared.error();
    EXPECT_EQ(*shared, *one);
    auto locked = extract_pdf_text(fixture("locked.pdf"), PdfTextLimits{.workers = workers});
    ASSERT_FALSE(locked.ok());
    EXPECT_EQ(locked.error(), "the document is encrypted");
    auto over = extract_pdf_text(fixture("pdf/letter.pdf"), PdfTextLimits{.text_bytes = 10, .workers = workers});
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error(), "its text is larger than 10 bytes");
  }
}

// One page that draws `draws` short strings: poppler spends a while on it.
std::string long_page_pdf(int draws) {
  std::string content = "BT /F1 10 Tf 20 800 Td\n";
  for (int i = 0; i < draws; ++i) content += "(word) Tj 0 -0.01 Td\n";
  return testing_pdf::one_page_pdf(content + "ET");
}

// The process ids of this process's children, from /proc.
std::vector<std::string> children_of_this_process() {
  std::vector<std::string> children;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream list(task.path() / "children");
    for (std::string pid; list >> pid;) children.push_back(pid);
  }
  return children;
}

// A reading started ahead answers what a reading on the spot would, once;
// one that is not wanted any more ends its readers when it is destroyed.
TEST(PdfTextReading, AnswersOnceAndLeavesNoReaderBehind) {
  const std::string letter = testing_files::read_bytes(fixture("pdf/letter.pdf"));
  const auto on_the_spot = extract_pdf_text_from_bytes(letter, PdfTextLimits{.workers = 2});
  ASSERT_TRUE(on_the_spot.ok()) << on_the_spot.error();
  {
    PdfTextReading ahead(letter, PdfTextLimits{.workers = 2});
    EXPECT_EQ(ahead.bytes(), letter);
    const auto text = ahead.text();
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(*text, *on_the_spot);
    EXPECT_FALSE(ahead.text().ok());
  }
  {
    PdfTextReading unwanted(long_page_pdf(200000), PdfTextLimits{.workers = 2});
    // The readers start on the reading's own thread.
    for (int wait = 0; wait < 500 && children_of_this_process().size() < 2; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(children_of_this_process().size(), 2u);
  }
  EXPECT_TRUE(children_of_this_process().empty());
  PdfTextReading damaged("not a PDF", PdfTextLimits{});
  const auto refused = damaged.text();
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "not a PDF document or damaged");
}

}  // namespace
}  // namespace quillet
