/*
 * Checks that XmlDocument parses device descriptions and inline strings, and that
 * elementsByTagName returns matches in document order for the name, attribute and firstChildText
 * accessors to read. Malformed or missing input gives an empty document instead of an exception.
 * firstChildText on a childless element throws zappit::Error. Elements stay readable after their
 * document is destroyed. rootXml writes only the root element, unindented, and its output parses
 * again.
 */
#include "core/platform/error.h"
#include "core/platform/http/xml_document.h"
#include "support/fixtures.h"

#include <QTemporaryDir>
#include <QFile>

#include <gtest/gtest.h>

using zappit::XmlDocument;

namespace {

// Resolves a name relative to the shared fixtures directory through the test support helper, so
// tests name files as they sit there.
QString fixture(const char* name) {
    return zappit::test::fixturePath(QString::fromUtf8(name));
}

TEST(XmlDocument, DescriptionGivesActionListUrlByQualifiedName) {
    const XmlDocument doc = XmlDocument::loadFile(fixture("tv-kdl40cx520/dmr.xml"));
    ASSERT_FALSE(doc.isEmpty());
    const auto urls = doc.elementsByTagName("av:X_CERS_ActionList_URL");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].name(), "av:X_CERS_ActionList_URL");
    // firstChildText reads the element's first child node, here the text holding the URL.
    EXPECT_EQ(urls[0].firstChildText(), "http://192.168.1.100:80/cers/ActionList.xml");
    // The prefix is part of the name: the local name alone, or another prefix, matches nothing.
    EXPECT_TRUE(doc.elementsByTagName("X_CERS_ActionList_URL").empty());
    EXPECT_TRUE(doc.elementsByTagName("sony:X_CERS_ActionList_URL").empty());
}

TEST(XmlDocument, ActionListAttributesInDocumentOrder) {
    const XmlDocument doc = XmlDocument::loadFile(fixture("tv-kdl40cx520/ActionList.xml"));
    // The fixture holds seven action elements, and the indices below follow their order in the
    // file.
    const auto actions = doc.elementsByTagName("action");
    ASSERT_EQ(actions.size(), 7u);
    EXPECT_EQ(actions[0].attribute("name"), "register");
    EXPECT_EQ(actions[0].attribute("url"), "http://192.168.1.100:80/cers/api/register");
    EXPECT_EQ(actions[6].attribute("name"), "BgmSearch::search");
    // A missing attribute comes back as std::nullopt rather than as some default text.
    EXPECT_EQ(actions[1].attribute("mode"), std::nullopt);
    // Attribute names are matched exactly, as the device writes them.
    EXPECT_EQ(actions[0].attribute("Name"), std::nullopt);
}

TEST(XmlDocument, NestedElementsAreFoundAtEveryDepthInOrder) {
    // Elements named a are nested three deep, with a sibling after them. A depth-first, pre-order
    // walk gives 1, 2, 3, 4, while a breadth-first one would give 1, 4, 2, 3 and fail.
    const XmlDocument doc = XmlDocument::parse("<r><a v='1'><a v='2'><b/><a v='3'/></a></a><a v='4'/></r>");
    std::vector<QString> order;
    for (const auto& element : doc.elementsByTagName("a"))
        order.push_back(*element.attribute("v"));
    EXPECT_EQ(order, (std::vector<QString>{"1", "2", "3", "4"}));
    // The root element itself counts as a match when its own tag is asked for.
    EXPECT_EQ(doc.elementsByTagName("r").size(), 1u);
}

TEST(XmlDocument, FirstChildTextOfEmptyElementIsAnError) {
    const XmlDocument doc = XmlDocument::parse("<r><empty/><text>a &amp; b</text></r>");
    // at(0) is used instead of [0], so an empty result throws std::out_of_range, which is not the
    // zappit::Error expected from firstChildText.
    EXPECT_THROW(doc.elementsByTagName("empty").at(0).firstChildText(), zappit::Error);
    // Entities are decoded, so the text reads with a single ampersand.
    EXPECT_EQ(doc.elementsByTagName("text").at(0).firstChildText(), "a & b");
}

TEST(XmlDocument, AnythingButXmlGivesAnEmptyDocument) {
    // The inputs are empty, not XML, unbalanced, a declaration alone, unclosed, or bytes that are
    // not well formed. Each must give an empty document, no elements and empty rootXml.
    const char* cases[] = {
        "",
        "not xml at all",
        "<html><body><h1>404 Not Found</h1><p>unclosed</body></html>",
        "<?xml version=\"1.0\"?>",
        "<root><open></root>",
        "\xff\xfe\x00<",
    };
    for (const char* bytes : cases) {
        // Labels any failure with the input that caused it.
        SCOPED_TRACE(bytes);
        const XmlDocument doc = XmlDocument::parse(QByteArray(bytes));
        EXPECT_TRUE(doc.isEmpty());
        EXPECT_TRUE(doc.elementsByTagName("root").empty());
        EXPECT_TRUE(doc.rootXml().isEmpty());
    }
    // A file that cannot be opened also gives an empty document instead of throwing.
    EXPECT_TRUE(XmlDocument::loadFile(fixture("no/such/file.xml")).isEmpty());
}

TEST(XmlDocument, ElementsOutliveTheirDocument) {
    std::vector<zappit::XmlElement> kept;
    {
        const XmlDocument doc = XmlDocument::parse("<r><c name='x'>text</c></r>");
        // The elements are taken out of the scope in which the document is destroyed, and reading
        // them later shows they do not need it alive.
        kept = doc.elementsByTagName("c");
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].attribute("name"), "x");
    EXPECT_EQ(kept[0].firstChildText(), "text");
}

TEST(XmlDocument, RootXmlSerialisesTheRootElementAndReparses) {
    const XmlDocument doc =
        XmlDocument::parse("<?xml version=\"1.0\"?>\n<!-- c --><list><command name=\"Power\" value=\"AAA=\"/>"
                           "<t>&lt;&amp;</t></list>");
    // The declaration and the comment before the root are dropped. Escaped characters stay
    // escaped, so reparsing yields the original text.
    const QString xml = doc.rootXml();
    EXPECT_TRUE(xml.startsWith("<list>")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("<?xml"));
    EXPECT_TRUE(xml.contains("&lt;&amp;"));
    const XmlDocument again = XmlDocument::parse(xml.toUtf8());
    EXPECT_EQ(again.elementsByTagName("command").at(0).attribute("value"), "AAA=");
    EXPECT_EQ(again.elementsByTagName("t").at(0).firstChildText(), "<&");
}

TEST(XmlDocument, DeeplyNestedInputIsHandled) {
    // Builds 100000 nested a elements around a single text node, deep enough to catch any handling
    // that recurses once per level.
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    deep += "x";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    const XmlDocument doc = XmlDocument::parse(deep);
    // Every level is one match.
    EXPECT_EQ(doc.elementsByTagName("a").size(), 100000u);
    // Indented, this would be some ten gigabytes of spaces.
    EXPECT_EQ(doc.rootXml().size(), deep.size());
}

} // namespace
