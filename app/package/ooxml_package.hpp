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

// `target` relative to the folder of `source` ("xl/workbook.xml" +
// "worksheets/sheet1.xml" is "xl/worksheets/sheet1.xml"); "/" starts at the root.
std::string resolve_part_name(std::string_view source, std::string_view target);

// The part whose relationships a relationships part holds
// ("xl/_rels/workbook.xml.rels" is "xl/workbook.xml", "_rels/.rels" the
// package itself, ""); "" for a name that is not a relationships part.
std::string relationships_source(std::string_view rels);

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
