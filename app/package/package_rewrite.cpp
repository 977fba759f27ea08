/*
 * Copies an archive entry by entry into a ZipWriter, passing chosen entries through a rewrite
 * function on the way. The overload that returns a string runs the sink version over a StringSink,
 * so both share one loop. Each failure is returned at once, with the caller's prefix for the stage
 * that failed; cancelling has a message of its own.
 */
#include "app/package/package_rewrite.hpp"

#include "app/io/work_progress.hpp"
#include "app/package/xml_encoding.hpp"
#include "app/package/zip_writer.hpp"

namespace quillet {

using core::make_error;

core::Result<std::string> rewrite_package(const ZipArchive& source, const EntryRewriteFor& rewrite_for,
                                          const PackageMessages& messages) {
  StringSink memory;
  auto written = rewrite_package(source, rewrite_for, messages, memory);
  if (!written.ok()) return make_error(written.error());
  return memory.take();
}

core::Result<std::monostate> rewrite_package(const ZipArchive& source, const EntryRewriteFor& rewrite_for,
                                             const PackageMessages& messages, ByteSink& out,
                                             bool reports_progress, const EntryLeftOut& left_out) {
  auto writer = ZipWriter::create(out);
  if (!writer.ok()) return make_error(messages.write + writer.error());

  for (std::size_t index = 0; index < source.entry_count(); ++index) {
    // The index is the number of entries already handled, so a package of four reports 0 to 3
    // here. Without reporting, cancelling is still checked before each entry.
    const bool going_on = reports_progress ? report_progress(index, source.entry_count()) : !progress_cancelled();
    if (!going_on) return make_error(std::string(CANCELLED_MESSAGE));
    auto entry = source.entry(index);
    if (!entry.ok()) return make_error(messages.read_entry + entry.error());
    // Asked before the content is read, so an entry that can't be unpacked doesn't fail the copy
    // when it is left out.
    if (left_out && left_out(entry->name)) continue;
    auto content = source.read(index);
    if (!content.ok()) return make_error(messages.read_entry + content.error());

    // An empty function means no rewrite, and the content then skips the UTF-16 conversion too.
    if (const EntryRewrite rewrite = rewrite_for(entry->name)) {
      // Rewrites splice UTF-8 into what they read.
      if (auto utf8 = utf16_xml_as_utf8(*content)) *content = std::move(*utf8);
      auto rewritten = rewrite(*content);
      if (!rewritten.ok()) return make_error(messages.rewrite + rewritten.error());
      *content = std::move(rewritten).value();
    }

    const ZipEntryOptions options{entry->compression_method, entry->unix_mode.value_or(0644)};
    auto added = writer->add(entry->name, std::move(content).value(), options);
    if (!added.ok()) return make_error(messages.write + added.error());
  }

  auto finished = writer->finish();
  if (!finished.ok()) return make_error(messages.write + finished.error());
  return std::monostate{};
}

}  // namespace quillet
