/*
 * Checks the static editing calls of HVXmlHandler on a small Android manifest, mostly in memory
 * and in the last test on files. Each test parses its own copy, so edits do not carry over from
 * one test to the next. An Element holds a root path, a tag name and attributes, and the same
 * description serves to find, create, update and delete. Most tests make an edit, then look the
 * element up again or read the pugixml tree directly. The file test also swaps the handler's data
 * folder, which is shared static state, and puts the old one back.
 */
#include "Zelmark/Scripts/Utils/HVXmlHandler.h"

#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using Holvane::Zelmark::HVXmlHandler;
using Attr = HVXmlHandler::HVXmlAttribute;
using Type = HVXmlHandler::HVAttributeType;
using Element = HVXmlHandler::HVXmlElement;

namespace {

// The two meta-data elements matter: "first" is a direct child of application, while "deep" sits
// inside service. Several expected positions and counts depend on that nesting, and on application
// starting with exactly three children.
const char* kManifest = R"(<?xml version="1.0" encoding="utf-8"?>
<manifest xmlns:android="http://schemas.android.com/apk/res/android" package="com.example">
  <uses-permission android:name="android.permission.INTERNET" />
  <application android:label="Game">
    <activity android:name="Main" />
    <meta-data android:name="first" android:value="1" />
    <service android:name="Svc"><meta-data android:name="deep" android:value="2" /></service>
  </application>
</manifest>
)";

struct XmlHandlerTest : ::testing::Test {
    engine::test::Harness h;
    pugi::xml_document doc;
    // A pugixml node is a handle into doc and owns nothing, so it is valid only while doc lives
    // and is not reloaded.
    pugi::xml_node root;

    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test runs on an empty root.
        ASSERT_TRUE(doc.load_string(kManifest));
        root = doc.document_element();
    }
    // The attribute is given by its local name; Type::Android stands for the prefix that
    // ChildNames has to spell out as "android:name".
    static Element Meta(std::string name) {
        return {"/manifest/application", "meta-data", {Attr("name", Type::Android, std::move(name))}};
    }
    // Lists direct children in document order as "tag:name". A child without android:name gives an
    // empty string after the colon, because pugixml returns an empty value for a missing
    // attribute.
    std::vector<std::string> ChildNames(pugi::xml_node node) const {
        std::vector<std::string> out;
        for (pugi::xml_node c : node.children())
            out.push_back(std::string(c.name()) + ":" + c.attribute("android:name").value());
        return out;
    }
};

} // namespace

TEST_F(XmlHandlerTest, CreateAddsOnceBesideItsNamesakesInEitherOrder) {
    // Meta lists only the name, yet the manifest's element also carries android:value: extra
    // attributes on an element do not prevent a match.
    HVXmlHandler::CreateElement(doc, root, Meta("first"));
    pugi::xml_node app = root.child("application");
    EXPECT_EQ(ChildNames(app).size(), 3u) << "an element matching on every attribute is not added twice";

    HVXmlHandler::CreateElement(doc, root, Meta("after"));
    // The last argument puts the new element ahead of its first namesake instead of after the last
    // one.
    HVXmlHandler::CreateElement(doc, root, Meta("before"), true);
    // The last namesake lives inside <service>, so "after" follows that child of the root.
    EXPECT_EQ(ChildNames(app),
              (std::vector<std::string>{"activity:Main", "meta-data:before", "meta-data:first", "service:Svc",
                                        "meta-data:after"}));
    EXPECT_STREQ(app.last_child().attribute("android:name").value(), "after");

    // An empty root path means the document element. No queries element exists to stand beside, so
    // the new one goes at the end, after application.
    HVXmlHandler::CreateElement(doc, root, {"", "queries", {}});
    EXPECT_TRUE(root.last_child().name() == std::string("queries"));
}

TEST_F(XmlHandlerTest, UpdateChangesTheMatchAndCreatesOnlyWhenAsked) {
    const std::vector<Attr> value{Attr("value", Type::Android, "9")};
    // Meta("first") only selects the element; the separate list holds what to write, here turning
    // android:value from "1" into "9".
    HVXmlHandler::UpdateElement(doc, root, Meta("first"), value);
    EXPECT_STREQ(HVXmlHandler::GetExistingNode(root, Meta("first")).attribute("android:value").value(), "9");

    HVXmlHandler::UpdateElement(doc, root, Meta("missing"), value);
    // The query is relative and reaches direct children only, so "deep" inside service is not
    // counted. Only "first" is left, which shows that nothing was created.
    EXPECT_EQ(root.child("application").select_nodes("meta-data").size(), 1u);
    // The new values win over the description used for the search: an element sought as "missing"
    // is created with the name "made".
    HVXmlHandler::UpdateElement(doc, root, Meta("missing"), {Attr("name", Type::Android, "made")}, true);
    EXPECT_TRUE(HVXmlHandler::GetExistingNode(root, Meta("made")));

    HVXmlHandler::DeleteNode(root, Meta("made"));
    // Deleting something that matches nothing must leave the call without effect or crash.
    HVXmlHandler::DeleteNode(root, Meta("never there"));
    EXPECT_FALSE(HVXmlHandler::GetExistingNode(root, Meta("made")));
}

TEST_F(XmlHandlerTest, MatchingTestsEveryAttributeByLocalNameAndValuesCannotBreakTheQuery) {
    // The activity has android:name but no tools:name, and both entries still match it, since the
    // search ignores the namespace type.
    Element both{"/manifest/application",
                 "activity",
                 {Attr("name", Type::Android, "Main"), Attr("name", Type::Tools, "Main")}};
    EXPECT_TRUE(HVXmlHandler::GetExistingNode(root, both));
    // With the second value wrong the first alone would still match, so this fails only if every
    // listed attribute is tested.
    both.attributes[1].value = "Other";
    EXPECT_FALSE(HVXmlHandler::GetExistingNode(root, both));

    // An XPath 1.0 literal has no escapes and cannot hold both kinds of quote, so pasting this
    // value into a query would break it. The second create must find the first one: one existing
    // element plus one new gives 2.
    const Element quoted = Meta("it's \"quoted\"");
    HVXmlHandler::CreateElement(doc, root, quoted);
    HVXmlHandler::CreateElement(doc, root, quoted);
    EXPECT_EQ(root.child("application").select_nodes("meta-data").size(), 2u);
    EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Error, ""));
}

TEST_F(XmlHandlerTest, RootPathsAreAbsoluteOrEmpty) {
    EXPECT_EQ(HVXmlHandler::GetElementRoot(root, {"", "x", {}}), root);
    EXPECT_EQ(HVXmlHandler::GetElementRoot(root, {"/manifest/application", "x", {}}),
              root.child("application"));
    EXPECT_FALSE(HVXmlHandler::GetElementRoot(root, {"manifest/application", "x", {}}));
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "Root Path must start with a'/'"));
    // A path that is not valid XPath has to yield an empty node, with no exception leaving the
    // call.
    EXPECT_FALSE(HVXmlHandler::GetExistingNode(root, {"/manifest/[", "x", {}}));
}

TEST_F(XmlHandlerTest, AttributesAreWrittenInTheirNamespaces) {
    pugi::xml_node app = root.child("application");
    // The manifest never declares the tools namespace, so writing tools:replace must also add its
    // xmlns declaration, or the prefix would be unbound. The existing label is overwritten.
    HVXmlHandler::SetAttributes(app, {Attr("label", Type::Android, "Renamed"),
                                      Attr("replace", Type::Tools, "label"), Attr("extra", Type::None, "x"),
                                      Attr("dist", Type::Xmlns, "urn:dist")});
    EXPECT_STREQ(app.attribute("android:label").value(), "Renamed");
    EXPECT_STREQ(app.attribute("xmlns:tools").value(), HVXmlHandler::ToolsNamespace);
    EXPECT_STREQ(app.attribute("tools:replace").value(), "label");
    EXPECT_STREQ(app.attribute("extra").value(), "x");
    EXPECT_STREQ(app.attribute("xmlns:dist").value(), "urn:dist");

    // A document that binds the namespace to another prefix keeps its prefix.
    pugi::xml_document other;
    ASSERT_TRUE(other.load_string(R"(<m xmlns:a="http://schemas.android.com/apk/res/android"><x/></m>)"));
    // The binding is on the parent, so the prefix has to be found through the ancestors of x.
    HVXmlHandler::SetAttribute(other.document_element().child("x"), Attr("name", Type::Android, "v"));
    EXPECT_STREQ(other.document_element().child("x").attribute("a:name").value(), "v");
}

TEST_F(XmlHandlerTest, UpdateDocumentEditsTheFileInPlaceAndReportsWhatFails) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("xmlhandler-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto folder = HVXmlHandler::DataFolder();
    HVXmlHandler::SetDataFolder(dir);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before UpdateDocument reads it.
    std::ofstream(dir / "Manifest.xml") << kManifest;

    EXPECT_TRUE(HVXmlHandler::UpdateDocument("Manifest.xml", [](pugi::xml_document& d, pugi::xml_node r) {
        HVXmlHandler::CreateElement(d, r, Meta("added"));
    }));
    // Parsing the file afresh shows that the edit reached the disk and that the old content
    // survived it.
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file((dir / "Manifest.xml").c_str()));
    EXPECT_TRUE(HVXmlHandler::GetExistingNode(saved.document_element(), Meta("added")));
    EXPECT_TRUE(HVXmlHandler::GetExistingNode(saved.document_element(), Meta("first")));

    std::ofstream(dir / "Broken.xml") << "<manifest><unclosed></manifest>";
    std::string error;
    // The mismatched end tag makes parsing fail, and the message must name the file.
    EXPECT_FALSE(HVXmlHandler::UpdateDocument("Broken.xml", nullptr, &error));
    EXPECT_NE(error.find("Broken.xml"), std::string::npos);
    EXPECT_FALSE(HVXmlHandler::UpdateDocument("Missing.xml", nullptr, &error));

    HVXmlHandler::SetDataFolder(folder);
    std::filesystem::remove_all(dir);
}
