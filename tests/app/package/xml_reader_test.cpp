/*
 * Runs short documents through read_xml with handlers that note what they are called with.
 * Recorder keeps two views of one read: a list of events for the tests of names and text, and the
 * joined raw bytes for the round trip. Failures are compared by their exact message, whether the
 * parser or a handler raised them.
 */
#include "app/package/xml_reader.hpp"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Records every event: kind, name or decoded text, and raw bytes.
class Recorder final : public XmlHandler {
 public:
  std::vector<std::string> events;
  std::string raw;

  void start_element(std::string_view name, const XmlAttributes& attributes, std::string_view bytes) override {
    std::string event = "start " + std::string(name);
    if (auto id = attributes.find("id")) event += " id=" + std::string(*id);
    events.push_back(event);
    raw.append(bytes);
  }
  void end_element(std::string_view name, std::string_view bytes) override {
    events.push_back("end " + std::string(name));
    raw.append(bytes);
  }
  void text(std::string_view text, std::string_view bytes) override {
    events.push_back("text " + std::string(text));
    raw.append(bytes);
  }
  // Adds no event, so what arrives here shows up only in raw.
  void markup(std::string_view bytes) override { raw.append(bytes); }
};

// A writer that copies every event's raw bytes reproduces the input exactly.
TEST(XmlReader, RawBytesReproduceTheDocument) {
  // Mixes details that a rewrite would normalise: CRLF, both quote styles, spaces inside tags, a
  // numeric reference and CDATA. The bytes of <b/> must be handed over once in total, though it
  // has both a start and an end.
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<!-- note --><?pi data?>"
      "<r:a xmlns:r=\"urn:r\" id='1'>\r\n  <b/>x &amp; y&#233;<![CDATA[<raw>]]><c id=\"2\" >t</c ></r:a>\n";
  Recorder recorder;
  auto read = read_xml(xml, recorder);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(recorder.raw, xml);
}

TEST(XmlReader, ReferencesAreTextEventsOfTheirOwn) {
  Recorder recorder;
  ASSERT_TRUE(read_xml("<t>a&amp;b&#233;c</t>", recorder).ok());
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"start t", "text a", "text &", "text b", "text \xC3\xA9", "text c", "end t"}));
}

TEST(XmlReader, NamespacesResolveToUriAndLocalName) {
  Recorder recorder;
  // With namespaces on, a name is the URI, a space and the local name; the prefix x is gone from
  // the events.
  ASSERT_TRUE(read_xml("<x:a xmlns:x=\"urn:one\"><b xmlns=\"urn:two\"/></x:a>", recorder, {.namespaces = true}).ok());
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"start urn:one a", "start urn:two b", "end urn:two b",
                                                       "end urn:one a"}));
  // The URI has a colon of its own, so the space must win here; splitting at the colon would give
  // "one a".
  EXPECT_EQ(xml_local_name("urn:one a"), "a");
  EXPECT_EQ(xml_local_name("x:t"), "t");
  EXPECT_EQ(xml_local_name("t"), "t");
}

TEST(XmlReader, Errors) {
  struct Case {
    const char* xml;
    const char* error;
  };
  const Case cases[] = {
      {"<a><b></a>", "mismatched tag at line 1, column 8"},
      {"", "no element found at line 1, column 0"},
      {"<a>\n&nope;</a>", "undefined entity at line 2, column 0"},
  };
  // Lines count from 1 and columns from 0: in <a><b></a> the name inside the closing tag stands at
  // column 8.
  for (const Case& c : cases) {
    Recorder recorder;
    auto read = read_xml(c.xml, recorder);
    ASSERT_FALSE(read.ok()) << c.xml;
    EXPECT_EQ(read.error(), c.error);
  }
}

// A handler can stop the read with its own message.
TEST(XmlReader, HandlerStopsTheRead) {
  class Stopper final : public XmlHandler {
   public:
    int starts = 0;
    void start_element(std::string_view name, const XmlAttributes&, std::string_view) override {
      ++starts;
      if (name == "bad") fail("found bad");
    }
  } stopper;
  auto read = read_xml("<a><bad/><c/><d/></a>", stopper);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "found bad");
  // The starts of a and bad are counted; c and d come after the stop and must not be delivered.
  EXPECT_EQ(stopper.starts, 2);
}

}  // namespace
}  // namespace quillet
