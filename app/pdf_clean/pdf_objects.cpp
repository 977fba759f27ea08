/*
 * Turns qpdf handles into plain ids and numbers, and reads dictionary keys without failing on
 * objects of another type.
 */
#include "app/pdf_clean/pdf_objects.hpp"

namespace quillet::pdf {

ObjectId object_id(const QPDFObjectHandle& object) {
  // A direct object has the id 0 0, shared by all of them, so the code in pdf_places.cpp tests
  // isIndirect before using an id.
  const QPDFObjGen og = object.getObjGen();
  return ObjectId{static_cast<std::uint32_t>(og.getObj()),
                  static_cast<std::uint16_t>(og.getGen())};
}

std::optional<double> number_of(QPDFObjectHandle object) {
  if (object.isInteger()) return static_cast<double>(object.getIntValue());
  if (object.isReal()) return static_cast<double>(static_cast<float>(object.getNumericValue()));
  return std::nullopt;
}

QPDFObjectHandle resolved_key(QPDFObjectHandle dict, const std::string& key) {
  if (!dict.isDictionary() || !dict.hasKey(key)) return QPDFObjectHandle::newNull();
  // getKey already resolves indirect references to the object they name.
  return dict.getKey(key);
}

}  // namespace quillet::pdf
