#include "app/document_clean/sheet_text_rewrite.hpp"

#include "app/package/xml_splice.hpp"
#include "app/package/xml_reader.hpp"

namespace quillet {
namespace {

class SheetTextRewriter : public XmlHandler {
 public:
  SheetTextRewriter(std::string_view xml, TextCleaner& cleaner) : splice_(xml), cleaner_(cleaner) {}

  void start_element(std::string_view name, const XmlAttributes&, std::string_view) override {
    flush();
    if (xml_local_name(name) == "t") in_text_ = true;
  }
  void end_element(std::string_view name, std::string_view) override {
    flush();
    if (xml_local_name(name) == "t") in_text_ = false;
  }
  void text(std::string_view text, std::string_view raw) override {
    // A reference ("&amp;", "&#39;") ends the text before it and stays as written.
    if (!in_text_ || in_cdata_ || raw.empty() || raw.front() == '&') {
      flush();
      return;
    }
    // expat hands a line end over as a piece of its own; it belongs to the text around it.
    if (pending_.empty()) pending_begin_ = splice_.begin_of(raw);
    pending_end_ = splice_.end_of(raw);
    pending_.append(text);
  }
  void markup(std::string_view raw) override {
    flush();
    if (raw == "<![CDATA[") in_cdata_ = true;
    if (raw == "]]>") in_cdata_ = false;
  }

  std::string finish() && {
    flush();
    return std::move(splice_).finish();
  }

 private:
  void flush() {
    if (pending_.empty()) return;
    const core::CleanResult cleaned = cleaner_.clean(pending_);
    std::string escaped;
    append_escaped_text(escaped, cleaned.sanitized);
    splice_.replace(pending_begin_, pending_end_, escaped);
    pending_.clear();
  }

  XmlSplice splice_;
  TextCleaner& cleaner_;
  bool in_text_ = false;
  bool in_cdata_ = false;
  std::string pending_;  // decoded text not yet cleaned
  std::size_t pending_begin_ = 0;
  std::size_t pending_end_ = 0;
};

}  // namespace

core::Result<std::string> rewrite_sheet_text(std::string_view xml, TextCleaner& cleaner) {
  SheetTextRewriter rewriter(xml, cleaner);
  auto read = read_xml(xml, rewriter, XmlOptions{.refuse_doctype = true});
  if (!read.ok()) return core::make_error(read.error());
  return std::move(rewriter).finish();
}

}  // namespace quillet
