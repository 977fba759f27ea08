#include "app/extract/repeat_decode_stream.hpp"

#include <Dict.h>
#include <Object.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace quillet {
namespace {

// Filters that turn bytes into bytes; images (and their filters) are not
// kept: the text never decodes them.
bool is_general_filter(const Object& name) {
  static constexpr std::array<const char*, 10> GENERAL{"FlateDecode",    "Fl",  "LZWDecode",      "LZW",
                                                       "ASCIIHexDecode", "AHx", "ASCII85Decode",  "A85",
                                                       "RunLengthDecode", "RL"};
  if (!name.isName()) return false;
  for (const char* general : GENERAL) {
    if (std::strcmp(name.getName(), general) == 0) return true;
  }
  return false;
}

bool worth_keeping(Dict& dict) {
  if (dict.hasKey("F") || dict.hasKey("FFilter")) return false;  // data in another file
  if (dict.lookup("Subtype").isName("Image")) return false;
  const Object filter = dict.lookup("Filter");
  if (filter.isName()) return is_general_filter(filter);
  if (!filter.isArray() || filter.arrayGetLength() == 0) return false;
  for (int index = 0; index < filter.arrayGetLength(); ++index) {
    if (!is_general_filter(filter.arrayGet(index))) return false;
  }
  return true;
}

// The stream's bytes through its filters, or nothing when they decode to
// more than may be kept.
std::optional<std::string> decode(const char* bytes, Goffset start, Goffset length, const Object& dict,
                                  std::size_t room) {
  Stream* raw = new BaseMemStream<const char>(bytes, start, length, dict.copy());
  // The filter chain owns what it filters: deleting its head deletes all.
  std::unique_ptr<Stream> filtered(raw->addFilters(raw->getDict()));
  filtered->reset();
  std::string out;
  std::array<unsigned char, 65536> chunk;
  while (const int got = filtered->doGetChars(static_cast<int>(chunk.size()), chunk.data())) {
    if (got < 0 || out.size() + static_cast<std::size_t>(got) > room) return std::nullopt;
    out.append(reinterpret_cast<const char*>(chunk.data()), static_cast<std::size_t>(got));
  }
  filtered->close();
  return out;
}

// Decoded bytes as a stream with no filters left; it keeps its bytes alive.
class DecodedStream final : public BaseMemStream<const char> {
 public:
  DecodedStream(std::shared_ptr<const std::string> bytes, Object&& stream_dict)
      : BaseMemStream(bytes->data(), 0, static_cast<Goffset>(bytes->size()), std::move(stream_dict)),
        bytes_(std::move(bytes)) {}

  BaseStream* copy() override { return new DecodedStream(bytes_, dict.copy()); }
  Stream* makeSubStream(Goffset part_start, bool limited, Goffset part_length, Object&& part_dict) override {
    const Goffset size = static_cast<Goffset>(bytes_->size());
    part_start = std::clamp<Goffset>(part_start, 0, size);
    const Goffset end = !limited || part_length > size - part_start ? size : part_start + part_length;
    auto part = std::make_shared<const std::string>(*bytes_, static_cast<std::size_t>(part_start),
                                                    static_cast<std::size_t>(end - part_start));
    return new DecodedStream(std::move(part), std::move(part_dict));
  }

 private:
  std::shared_ptr<const std::string> bytes_;
};

Object without_filters(Dict& dict) {
  Dict* plain = dict.copy(dict.getXRef());
  for (const char* key : {"Filter", "DecodeParms", "DP", "DL"}) plain->remove(key);
  return Object(plain);
}

}  // namespace

RepeatDecodeStream::RepeatDecodeStream(const char* bytes, Goffset first, Goffset size, Object&& stream_dict,
                                       std::shared_ptr<DecodedStreams> streams)
    : BaseMemStream(bytes, first, size, std::move(stream_dict)), streams_(std::move(streams)) {}

BaseStream* RepeatDecodeStream::copy() {
  return new RepeatDecodeStream(buf, getStart(), getLength(), dict.copy(), streams_);
}

Stream* RepeatDecodeStream::makeSubStream(Goffset part_start, bool limited, Goffset part_length,
                                          Object&& part_dict) {
  // The bounds BaseMemStream gives a part of itself.
  const Goffset end = getStart() + getLength();
  const Goffset part = !limited || part_start + part_length > end ? end - part_start : part_length;
  // A stream object's data: limited, with its dictionary.
  if (limited && streams_->keeping && part_dict.isDict() && worth_keeping(*part_dict.getDict())) {
    const auto key = std::make_pair(part_start, part);
    auto kept = streams_->decoded.find(key);
    if (kept == streams_->decoded.end() && !streams_->seen.insert(key).second) {
      // Decoded once here whether or not it fits, so that a stream too
      // large to keep is not decoded in vain on every read.
      const std::size_t room = std::min(MAX_KEPT_STREAM_BYTES, MAX_KEPT_BYTES - streams_->kept_bytes);
      auto bytes = decode(buf, part_start, part, part_dict, room);
      if (bytes) streams_->kept_bytes += bytes->size();
      kept = streams_->decoded
                 .emplace(key, bytes ? std::make_shared<const std::string>(std::move(*bytes)) : nullptr)
                 .first;
    }
    if (kept != streams_->decoded.end() && kept->second) {
      return new DecodedStream(kept->second, without_filters(*part_dict.getDict()));
    }
  }
  // The parts poppler parses objects from stay this kind, so that the
  // streams inside them come back here.
  return new RepeatDecodeStream(buf, part_start, part, std::move(part_dict), streams_);
}

}  // namespace quillet
