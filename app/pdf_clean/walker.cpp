#include "app/pdf_clean/walker.hpp"

#include <exception>
#include <span>

#include "app/pdf_clean/decode_budget.hpp"
#include "app/pdf_clean/stream_walk.hpp"

namespace quillet::pdf {

Walker::Walker(QPDF& doc, core::Sensitivity sensitivity,
               std::span<const core::CustomPattern> custom_patterns)
    : doc_(doc), sensitivity_(sensitivity), custom_patterns_(custom_patterns) {}

namespace {

// The operations a walk may write again: those that show text, and BDC
// for the text strings of its property list.
bool may_be_edited(std::string_view name) {
  return name == "Tj" || name == "TJ" || name == "'" || name == "\"" || name == "BDC";
}

}  // namespace

core::Result<std::string> Walker::process(std::string_view content, QPDFObjectHandle resources,
                                          std::uint32_t depth, std::set<ObjectId>& visited_forms,
                                          std::vector<ContentEdit>& edits) {
  if (depth > MAX_FORM_DEPTH) {
    return core::make_error("form XObjects nested more than " + std::to_string(MAX_FORM_DEPTH) +
                            " deep");
  }
  StreamWalk walk(resources, depth, visited_forms, edits);
  walk.encoded.reserve(content.size());
  std::size_t index = 0;
  auto warnings = read_operations(content, [&](Operation& op, const ByteSpan& span,
                                               std::span<const std::size_t> operand_offsets) {
    // A stray token before the operands is passed over, as readers do: they
    // use the last ones (and so show what this walk must see).
    std::size_t guarded_from = span.start;
    if (const std::size_t arity = operand_arity(op.name); arity > 0 && op.operands.size() > arity) {
      guarded_from = operand_offsets[op.operands.size() - arity];
      op.operands.erase(op.operands.begin(), op.operands.end() - static_cast<std::ptrdiff_t>(arity));
    }
    apply(walk, index, op);
    const std::size_t encoded_start = walk.encoded.size();
    auto encoded = encode_operation(op, walk.encoded);
    if (!encoded.ok() && !walk.encode_failure) walk.encode_failure = core::make_error(encoded.error());
    if (may_be_edited(op.name)) {
      walk.editable.push_back(EditableOperation{index, span.start, span.end, guarded_from, encoded_start,
                                                walk.encoded.size(), encoded.ok()});
    }
    ++index;
    return !walk.failure;
  });
  if (!warnings) return core::make_error(warnings.error());
  if (walk.failure) return *walk.failure;
  while (!walk.marked.empty()) end_marked_content(walk);
  evaluate_stream(walk);
  if (warnings->first) {
    // A stream read by guessing can't be encoded anew from the guess: it
    // keeps its own bytes, with only the operations to change written
    // again where the parser read them cleanly. (The check of the copy
    // reads the page on a path of its own.)
    const bool unchanged = walk.strip_targets.empty() && walk.property_strips.empty() && walk.rectangles.empty();
    if (unchanged) return std::string(content);
    return splice(walk, content, *warnings);
  }
  return rewrite(walk);
}

std::shared_ptr<const FontInfo> Walker::font_info(QPDFObjectHandle resources,
                                                  const std::string& name) {
  if (const auto cached = font_cache_.find(name); cached != font_cache_.end()) {
    return cached->second;
  }
  std::shared_ptr<const FontInfo> info;
  QPDFObjectHandle font = resolved_key(resolved_key(resources, "/Font"), name);
  if (font.isDictionary()) info = std::make_shared<const FontInfo>(resolve_font(font));
  font_cache_.emplace(name, info);
  return info;
}

const TextEncoding* Walker::text_encoding(QPDFObjectHandle font) {
  if (!font.isDictionary()) return nullptr;
  if (!font.isIndirect()) {
    // A direct font dictionary has no identity to cache by.
    direct_encoding_ = TextEncoding::of_font(font, is_composite(font));
    return direct_encoding_ ? &*direct_encoding_ : nullptr;
  }
  const ObjectId id = object_id(font);
  auto found = encoding_cache_.find(id);
  if (found == encoding_cache_.end()) {
    found = encoding_cache_.emplace(id, TextEncoding::of_font(font, is_composite(font))).first;
  }
  return found->second ? &*found->second : nullptr;
}

std::optional<XObjectInfo> Walker::lookup_xobject(QPDF&, QPDFObjectHandle resources,
                                                  const std::string& name) {
  QPDFObjectHandle xobjects = resolved_key(resources, "/XObject");
  if (!xobjects.isDictionary() || !xobjects.hasKey(name)) return std::nullopt;
  QPDFObjectHandle xobject = xobjects.getKey(name);
  if (!xobject.isIndirect() || !xobject.isStream()) return std::nullopt;
  XObjectInfo info;
  QPDFObjectHandle dict = xobject.getDict();
  QPDFObjectHandle subtype = dict.getKey("/Subtype");
  info.is_form = subtype.isName() && subtype.getName() == "/Form";
  info.dict = dict.shallowCopy();
  info.id = object_id(xobject);
  if (!info.is_form) return info;  // an image's data is never needed
  QPDFObjectHandle stream = xobject;
  try {
    info.content = decoded_stream_data(stream);
  } catch (const std::exception&) {
    const auto raw = stream.getRawStreamData();
    info.content.assign(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
  }
  return info;
}

void Walker::draw_xobject(StreamWalk& walk, const std::string& name) {
  const auto info = lookup_xobject(doc_, walk.resources, name);
  if (!info || !info->is_form || walk.visited_forms.contains(info->id)) return;
  walk.visited_forms.insert(info->id);
  QPDFObjectHandle own = resolved_key(info->dict, "/Resources");
  QPDFObjectHandle resources =
      own.isDictionary() ? own
                         : (walk.resources.isDictionary() ? walk.resources.shallowCopy()
                                                          : QPDFObjectHandle::newDictionary());
  auto content = process(info->content, resources, walk.depth + 1, walk.visited_forms, walk.edits);
  if (!content) {
    walk.failure = core::make_error("form " + std::to_string(info->id.number) + ": " +
                                    content.error());
    return;
  }
  if (*content != info->content) walk.edits.push_back(ContentEdit{info->id, std::move(*content)});
}

}  // namespace quillet::pdf
