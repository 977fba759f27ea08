// save-builtin-prefilter OUT_FILE
//
// Build tool: compiles the scan plan's prefilter database from the pattern
// tables as they are now and writes its serialized form, which the library
// embeds and loads at start (falling back to compiling when it does not fit).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "scan_plan.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: save-builtin-prefilter OUT_FILE\n");
    return 2;
  }
  const std::string saved = quillet::core::scan_plan().set.serialize();
  if (saved.empty()) {
    std::fprintf(stderr, "save-builtin-prefilter: the prefilter database did not compile\n");
    return 1;
  }
  // Written beside the target and renamed, so that an interrupted build
  // never leaves half a file for the next one to embed.
  const std::filesystem::path out = argv[1];
  std::filesystem::path partial = out;
  partial += ".partial";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(saved.data(), static_cast<std::streamsize>(saved.size()));
    if (!file.flush()) {
      std::fprintf(stderr, "save-builtin-prefilter: cannot write %s\n", partial.c_str());
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, out, error);
  if (error) {
    std::fprintf(stderr, "save-builtin-prefilter: cannot rename to %s: %s\n", out.c_str(), error.message().c_str());
    return 1;
  }
  return 0;
}
