/*
 * Parses JSON text through the library's event interface and writes documents back as text. Each
 * event adds a value under the innermost open container, which the builder finds on top of a stack
 * of pointers into the growing document. A syntax error stops the parse and its message becomes
 * the result's error.
 */
#include "app/json/json.hpp"

#include <vector>

namespace quillet {
namespace {

// Builds a document from the reader's events. Unlike the library's own
// builder it appends a repeated key as a second member instead of
// overwriting the first.
class DocumentBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  bool null() { return add(nullptr) != nullptr; }
  bool boolean(bool value) { return add(value) != nullptr; }
  bool number_integer(number_integer_t value) { return add(value) != nullptr; }
  bool number_unsigned(number_unsigned_t value) { return add(value) != nullptr; }
  bool number_float(number_float_t value, const string_t&) { return add(value) != nullptr; }
  bool string(string_t& value) { return add(std::move(value)) != nullptr; }
  bool binary(binary_t& value) { return add(Json::binary(std::move(value))) != nullptr; }
  bool start_object(std::size_t) { return open(Json::object()); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_array() { return close(); }
  bool key(string_t& value) {
    // Held until the next add() moves it into a member; a nested container takes its key when it
    // opens, before its own keys arrive.
    key_ = std::move(value);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    message_ = error.what();
    return false;
  }

  Json& root() { return root_; }
  const std::string& message() const { return message_; }

 private:
  Json* add(Json value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *stack_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    // The object type is a vector of pairs underneath; appending to that base skips the search for
    // an equal key.
    auto& members = static_cast<Json::object_t::Container&>(parent.get_ref<Json::object_t&>());
    members.emplace_back(std::move(key_), std::move(value));
    return &members.back().second;
  }
  bool open(Json container) {
    // The pointer stays valid because a parent gets no new elements until this container is
    // closed.
    stack_.push_back(add(std::move(container)));
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  Json root_;
  std::vector<Json*> stack_;
  std::string key_;
  std::string message_;
};

}  // namespace

core::Result<Json> parse_json(std::string_view text) {
  DocumentBuilder builder;
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& error) {
    return core::make_error(error.what());
  }
  if (!ok) return core::make_error(builder.message());
  return std::move(builder.root());
}

const Json* find_member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const Json* found = nullptr;
  for (const auto& member : object.items()) {
    // No early exit: for {"a":1,"a":2} the second match replaces the first. The pointer leads into
    // the caller's object.
    if (member.key() == key) found = &member.value();
  }
  return found;
}

std::string to_json_text(const Json& value) {
  // Invalid UTF-8 is written as the replacement character, where the library's default handler
  // would throw.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace quillet
