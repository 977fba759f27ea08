// The one place qpdf's headers are included from.
//
// qpdf 11's JSON.hh does not compile with clang 14 in C++20 mode (a vector
// of the still-incomplete class is destroyed inside it). Nothing here uses
// qpdf's JSON, and the other headers only name the class, so under those
// compilers it is declared instead of included.
#pragma once

#if defined(__clang__) && __clang_major__ < 15 && !defined(JSON_HH)
#define JSON_HH
class JSON;
#endif

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QPDFWriter.hh>
