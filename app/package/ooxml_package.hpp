// Finding the parts of an Office Open XML package (XLSX, XLSB) through its
// relationship parts.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "app/package/zip_archive.hpp"

namespace quillet {

struct Relationship {
  std::string type;    // the relationship type URI
  std::string target;  // the part's name in the archive, resolved
};

// The relationships of `part` ("xl/workbook.xml" reads
// "xl/_rels/workbook.xml.rels"), by id. A package part without
// relationships has none; damaged XML is an error.
core::Result<std::map<std::string, Relationship>> read_relationships(const ZipArchive& archive,
                                                                     std::string_view part);

// The main document's part name, from the package relationships.
core::Result<std::string> main_part(const ZipArchive& archive);

// The first relationship whose type ends with "/" + `kind` ("sharedStrings").
const Relationship* find_relationship(const std::map<std::string, Relationship>& relationships,
                                      std::string_view kind);

}  // namespace quillet
