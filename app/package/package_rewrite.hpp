// Copying a ZIP package entry by entry into a new one, in memory or through
// a sink (the file being written), rewriting the content of chosen entries
// on the way. Through a sink only one entry is held at a time.
//
// Every entry that is not left out keeps its place, its name, its
// compression method and its Unix permission bits (0644 when the source
// records none); its time is the writer's. Entries that are not rewritten
// keep their content bytes; an XML entry in UTF-16 that is rewritten comes
// out in UTF-8.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/io/byte_sink.hpp"
#include "app/package/zip_archive.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

// The rewrite of one entry's content, or nothing to copy it as it is.
using EntryRewrite = std::function<core::Result<std::string>(std::string_view content)>;
using EntryRewriteFor = std::function<EntryRewrite(std::string_view name)>;

// The prefixes that name a failure in the caller's terms.
struct PackageMessages {
  std::string read_entry;   // an entry can't be opened or read
  std::string rewrite;      // a rewrite failed
  std::string write;        // the new archive can't be built
};

// The new package's bytes.
core::Result<std::string> rewrite_package(const ZipArchive& source, const EntryRewriteFor& rewrite_for,
                                          const PackageMessages& messages);
// Entries a rewrite leaves out of the new package.
using EntryLeftOut = std::function<bool(std::string_view name)>;

// The new package written to `out`; on failure `out` holds part of one.
// A package rewritten inside another's rewrite leaves the progress to the
// outer one (`reports_progress` false); both stop when the work is cancelled.
core::Result<std::monostate> rewrite_package(const ZipArchive& source, const EntryRewriteFor& rewrite_for,
                                             const PackageMessages& messages, ByteSink& out,
                                             bool reports_progress = true, const EntryLeftOut& left_out = {});

}  // namespace quillet
