#include "app/file_clean/clean_file.hpp"

#include <sys/stat.h>

#include <memory>
#include <new>

#include "app/document_clean/text_cleaner.hpp"
#include "app/extract/extract.hpp"
#include "app/io/file_io.hpp"
#include "app/io/work_progress.hpp"
#include "app/io/file_name.hpp"
#include "app/io/token_key.hpp"
#include "app/text/utf8.hpp"
#include "quillet/core/clean.hpp"

namespace quillet {
namespace {

using core::make_error;

struct Cleaned {
  CleanedFile file;
  std::string output_extension;
  bool format_preserved = true;
  const CopyCheck* check = nullptr;  // the check of the copy's format, when it has one
  // A copy written as it was built (a package): its bytes are here, not in
  // `file`, until committed; the check then reads it back from here.
  std::unique_ptr<ReplacingFile> written = nullptr;
  const FileCopyCheck* file_check = nullptr;
  // A PDF's pages as read beside its clean, for a copy that is the source.
  std::unique_ptr<PdfTextReading> source_text = nullptr;
};

// "2 leaks could not be removed (1 in word/footnotes.xml, 1 in xl/comments1.xml)".
std::string describe_leaks(const std::vector<PlaceCount>& leaks) {
  std::uint64_t total = 0;
  std::string where;
  for (const PlaceCount& leak : leaks) {
    total += leak.count;
    if (!where.empty()) where += ", ";
    where += std::to_string(leak.count) + " in " + leak.place;
  }
  return std::to_string(total) + (total == 1 ? " leak" : " leaks") + " could not be removed (" + where + ")";
}

// Reads the copy back before it is called clean; a copy that still shows a
// secret is not written.
core::Result<std::monostate> check_copy(const Cleaned& cleaned, core::Sensitivity sensitivity,
                                        std::span<const core::CustomPattern> custom_patterns) {
  core::Result<std::vector<PlaceCount>> leaks = std::vector<PlaceCount>{};
  if (cleaned.written != nullptr && cleaned.file_check != nullptr && *cleaned.file_check) {
    leaks = (*cleaned.file_check)(cleaned.written->temporary_path(), sensitivity, custom_patterns);
  } else if (cleaned.written == nullptr && cleaned.check != nullptr && *cleaned.check) {
    leaks = (*cleaned.check)(cleaned.file.bytes, sensitivity, custom_patterns, cleaned.source_text.get());
  } else {
    return std::monostate{};
  }
  if (!leaks.ok()) return make_error("couldn't check the cleaned copy: " + leaks.error() + ". No copy was written.");
  if (leaks->empty()) return std::monostate{};
  return make_error("couldn't clean this file completely: " + describe_leaks(*leaks) + ". No copy was written.");
}

core::Result<Cleaned> clean_as_text(const std::filesystem::path& path, const std::string& extension,
                                    core::Sensitivity sensitivity, core::RedactionMode mode,
                                    std::span<const core::CustomPattern> custom_patterns) {
  auto text = read_file_text(path);
  if (!text.ok()) return make_error(text.error());
  auto result = core::clean_text(text->text, sensitivity, mode, custom_patterns, user_token_key());
  if (!result.ok()) return make_error("couldn't clean this file: " + result.error() + ". No copy was written.");
  core::CleanResult& cleaned = *result;
  std::vector<PlaceCount> places;
  if (!cleaned.findings.empty()) places.push_back({"text", cleaned.findings.size()});
  Placeholders placeholders = placeholders_of(text->text, cleaned.findings, mode, user_token_key());
  CleanedFile file{std::move(cleaned.sanitized), cleaned.findings.size(), cleaned.leak_score, std::move(places),
                   std::move(placeholders)};
  if (text->converted) return Cleaned{std::move(file), "txt", false};
  return Cleaned{std::move(file), extension, true};
}

// Whether both paths name one file (a symbolic or hard link between the
// source and the copy's name). The copy replaces its name by rename and so
// can't write through to the source, but it would take the source's name.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat first {}, second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

core::Result<std::monostate> refuse_source_as_copy(const std::filesystem::path& path,
                                                   const std::filesystem::path& target) {
  if (!same_file(path, target)) return std::monostate{};
  return make_error("the copy's name " + to_utf8_lossy(target.native()) + " leads to the file being cleaned");
}

// A package is written to its temporary file as it is built, so neither the
// package nor its parts are held together in memory.
core::Result<Cleaned> clean_document(const DocumentCleaner& cleaner, const FileCopyCheck& check, std::string_view kind,
                                     const std::filesystem::path& path, const std::string& extension,
                                     core::Sensitivity sensitivity, core::RedactionMode mode,
                                     std::span<const core::CustomPattern> custom_patterns) {
  if (!cleaner) {
    return make_error("couldn't clean " + std::string(kind) + ": this version of quillet has no " +
                      std::string(kind) + " cleaner");
  }
  const std::filesystem::path target = output_path(path, extension);
  if (auto refused = refuse_source_as_copy(path, target); !refused.ok()) return make_error(refused.error());
  auto copy = ReplacingFile::create(target);
  if (!copy.ok()) return make_error(copy.error());
  auto written = std::make_unique<ReplacingFile>(std::move(copy).value());
  auto file = cleaner(path, sensitivity, mode, custom_patterns, *written);
  if (!file.ok()) return make_error(file.error());
  Cleaned cleaned{std::move(file).value(), extension, true};
  cleaned.written = std::move(written);
  cleaned.file_check = &check;
  return cleaned;
}

core::Result<Cleaned> clean_by_extension(const std::filesystem::path& path, core::Sensitivity sensitivity,
                                         core::RedactionMode mode,
                                         std::span<const core::CustomPattern> custom_patterns,
                                         const FileCleaners& cleaners) {
  const std::string extension = lower_case_extension(path);
  if (extension == "pdf") {
    if (cleaners.pdf) {
      // The check's slowest step, reading the pages, starts now on the
      // source: a document in which nothing is found comes back as it was,
      // and its check then has its text when the clean ends.
      std::unique_ptr<PdfTextReading> source_text =
          cleaners.pdf_check && cleaners.pdf_read_ahead ? cleaners.pdf_read_ahead(path) : nullptr;
      auto pdf = cleaners.pdf(path, sensitivity, custom_patterns);
      // A bomb is refused outright: the text route would inflate the same
      // streams until its own limits stop it.
      if (!pdf.ok() && pdf.error().starts_with(REFUSED_PDF_PREFIX)) return make_error(pdf.error());
      // An encrypted or unrewritable document falls back to its text; the
      // redactor's error is not shown.
      if (pdf.ok() && pdf->has_value()) {
        // A changed copy is read by the check itself; the reading of the
        // source stops here rather than compete with it.
        if (source_text != nullptr && source_text->bytes() != (*pdf)->bytes) source_text.reset();
        Cleaned cleaned{std::move(**pdf), "pdf", true, &cleaners.pdf_check};
        cleaned.source_text = std::move(source_text);
        return cleaned;
      }
    }
    if (progress_cancelled()) return make_error(std::string(CANCELLED_MESSAGE));
    return clean_as_text(path, extension, sensitivity, mode, custom_patterns);
  }
  if (extension == "docx") {
    return clean_document(cleaners.docx, cleaners.docx_check, "DOCX", path, extension, sensitivity, mode, custom_patterns);
  }
  if (extension == "xlsx" || extension == "xlsm") {
    return clean_document(cleaners.xlsx, cleaners.xlsx_check, "XLSX/XLSM", path, extension, sensitivity, mode, custom_patterns);
  }
  return clean_as_text(path, extension, sensitivity, mode, custom_patterns);
}

}  // namespace

core::Result<FileCleanResult> clean_file(const std::filesystem::path& path, core::Sensitivity sensitivity,
                                         core::RedactionMode mode,
                                         std::span<const core::CustomPattern> custom_patterns,
                                         const FileCleaners& cleaners, Placeholders* placeholders) {
  auto cleaned = [&]() -> core::Result<Cleaned> {
    // The whole file and its copy live in memory; running out must not end the program.
    try {
      auto result = clean_by_extension(path, sensitivity, mode, custom_patterns, cleaners);
      if (!result.ok()) return result;
      auto checked = check_copy(*result, sensitivity, custom_patterns);
      if (!checked.ok()) return make_error(checked.error());
      return result;
    } catch (const std::bad_alloc&) {
      return make_error("not enough memory to clean this file");
    } catch (const CleanedTextTooLarge& too_large) {
      return make_error(std::string("couldn't clean this file: ") + too_large.what() + ". No copy was written.");
    }
  }();
  if (!cleaned.ok()) return make_error(cleaned.error());
  if (progress_cancelled()) return make_error(std::string(CANCELLED_MESSAGE));

  const std::filesystem::path target = output_path(path, cleaned->output_extension);
  if (auto refused = refuse_source_as_copy(path, target); !refused.ok()) return make_error(refused.error());
  // A cleaner that does not say where its findings were counts them in the document as a whole.
  if (cleaned->file.places.empty() && cleaned->file.findings_count > 0) {
    cleaned->file.places.push_back({"document", cleaned->file.findings_count});
  }
  if (cleaned->written != nullptr) {
    auto committed = cleaned->written->commit();
    if (!committed.ok()) return make_error(committed.error());
  } else {
    auto written = write_file_bytes(target, cleaned->file.bytes);
    if (!written.ok()) return make_error(written.error());
  }
  if (placeholders != nullptr) *placeholders = std::move(cleaned->file.placeholders);
  return FileCleanResult{target, cleaned->file.findings_count, cleaned->file.leak_score,
                         cleaned->format_preserved, std::move(cleaned->file.places),
                         cleaned->file.unread_parts_left_out};
}

}  // namespace quillet
