#pragma once

#include <string>
#include <vector>

namespace quillet::embed {

struct EmbeddedFile {
  std::string path;  // relative, '/'-separated
  std::vector<unsigned char> brotli;
};

// The C++ source defining embedded_assets() over these files, in the order given.
std::string table_source(const std::vector<EmbeddedFile>& files);

}  // namespace quillet::embed
