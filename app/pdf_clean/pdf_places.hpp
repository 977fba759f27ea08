// Where in a PDF a piece of text lives, in the words the interface shows
// after "in the": the page content ("body") and the parts a reader shows or
// keeps beside it.
#pragma once

#include "app/pdf_clean/qpdf.hpp"

#include <map>
#include <set>
#include <string>

#include "app/pdf_clean/pdf_objects.hpp"

namespace quillet::pdf {

inline const std::string PLACE_BODY = "body";
inline const std::string PLACE_ANNOTATIONS = "annotations";
inline const std::string PLACE_FORM_FIELDS = "form fields";
inline const std::string PLACE_PROPERTIES = "document properties";
inline const std::string PLACE_METADATA = "metadata";
inline const std::string PLACE_OUTLINES = "outlines";
inline const std::string PLACE_ATTACHMENTS = "attachments";
inline const std::string PLACE_SCRIPTS = "scripts";

// The place of every object reached from the document's annotations, form
// fields, information dictionary, metadata streams, outlines and embedded
// files, with the objects they reach (actions, appearances, file
// specifications). Pages are never entered. Objects not listed are the
// body's. Throws qpdf's exceptions.
std::map<ObjectId, std::string> place_objects(QPDF& doc);

// The streams of a form's XFA description (its template and the values
// filled in, as XML): a stream, or an array of names and streams, under
// the form's /XFA. Throws qpdf's exceptions.
std::set<ObjectId> xfa_streams(QPDF& doc);

// The streams of JavaScript actions (a /JS entry given as a stream rather
// than a string): the document's scripts, a form's calculations and
// submissions, with the addresses they send to. Throws qpdf's exceptions.
std::set<ObjectId> script_streams(QPDF& doc);

// The place of an object: from `places`, else the body.
const std::string& place_of(const std::map<ObjectId, std::string>& places, ObjectId id);

}  // namespace quillet::pdf
