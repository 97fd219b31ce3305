/*
 * UpdateDocument loads a file, hands its root element to a callback and saves the result; the
 * element operations work on that in-memory tree and leave the disk alone. A search has two steps:
 * GetElementRoot resolves the root path to one parent, then GetExistingNode queries that parent's
 * direct children. Creating, updating and deleting start from this search, so creation is skipped
 * when a match is present. The data folder is one static value shared by all callers.
 */
#include "Zelmark/Scripts/Utils/HVXmlHandler.h"

#include "engine/core/Log.h"

#include <cctype>
#include <string_view>

namespace Holvane::Zelmark {

namespace {

// Held inside the function so that it is built on first use, which keeps it valid even for calls
// made during static initialization.
std::filesystem::path& Folder() {
    static std::filesystem::path folder = HOLVANE_ASSETS_DIR;
    return folder;
}

// Element names go into the query as they are, so only plain XML names are accepted.
bool IsPlainName(std::string_view name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-' || name[0] == '.')
        return false;
    // The cast matters because isalnum is undefined for negative char values. A colon passes, so a
    // prefixed name such as "a:b" is accepted.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' && c != ':')
            return false;
    return true;
}

// The prefix bound to `uri` on `node` or an ancestor; empty when none is.
std::string PrefixOf(pugi::xml_node node, std::string_view uri) {
    // Walking upward makes the nearest binding win. A default xmlns declaration is passed over,
    // since it does not apply to attributes.
    for (pugi::xml_node n = node; n; n = n.parent())
        for (pugi::xml_attribute a : n.attributes()) {
            std::string_view name = a.name();
            if (name.starts_with("xmlns:") && uri == a.value()) return std::string(name.substr(6));
        }
    return {};
}

void SetNamespaced(pugi::xml_node node, const char* uri, const char* usualPrefix, const std::string& name,
                   const std::string& value) {
    // An existing binding is reused: with xmlns:a bound to the URI on an ancestor, "label" becomes
    // "a:label". With no binding the usual prefix is declared on this node first, because a prefix
    // without a declaration is not valid namespaced XML.
    std::string prefix = PrefixOf(node, uri);
    if (prefix.empty()) {
        prefix = usualPrefix;
        std::string decl = "xmlns:" + prefix;
        if (!node.attribute(decl.c_str())) node.append_attribute(decl.c_str()) = uri;
    }
    const std::string qualified = prefix + ":" + name;
    pugi::xml_attribute a = node.attribute(qualified.c_str());
    if (!a) a = node.append_attribute(qualified.c_str());
    a = value.c_str();
}

// The child of `parent` that holds `node`, or null when `node` is not under `parent`.
pugi::xml_node ChildHolding(pugi::xml_node parent, pugi::xml_node node) {
    // The walk starts at the node itself, so a direct child returns itself; for parent > A > B >
    // node the result is A.
    for (pugi::xml_node n = node; n; n = n.parent())
        if (n.parent() == parent) return n;
    return {};
}

} // namespace

HVXmlHandler::HVXmlAttribute::HVXmlAttribute(std::string name, HVAttributeType type, std::string value)
    : name(std::move(name)), hvAttributeType(type), value(std::move(value)) {}

HVXmlHandler::HVXmlAttribute::HVXmlAttribute(std::string name, std::string typeName, std::string value)
    : name(std::move(name)), hvAttributeTypeName(std::move(typeName)), value(std::move(value)) {}

void HVXmlHandler::SetDataFolder(std::filesystem::path folder) { Folder() = std::move(folder); }

const std::filesystem::path& HVXmlHandler::DataFolder() { return Folder(); }

bool HVXmlHandler::UpdateDocument(const std::string& filePath, const Updates& updates, std::string* error) {
    const std::filesystem::path path = Folder() / filePath;
    pugi::xml_document document;
    // The two extra flags keep the XML declaration and the comments, which pugixml's default
    // parsing drops; without them the save would strip both from the file.
    const pugi::xml_parse_result parsed = document.load_file(
        path.c_str(), pugi::parse_default | pugi::parse_declaration | pugi::parse_comments);
    if (!parsed) {
        if (error) *error = path.string() + ": " + parsed.description();
        return false;
    }
    // The document is local to this call, so node handles must not be kept after the callback
    // returns. The save follows even when nothing was edited.
    if (updates) updates(document, document.document_element());
    if (!document.save_file(path.c_str(), "    ")) {
        if (error) *error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

pugi::xml_node HVXmlHandler::GetElementRoot(pugi::xml_node root, const HVXmlElement& element) {
    if (element.rootPath.empty()) return root;
    if (element.rootPath[0] != '/') {
        engine::Log::Error("Root Path must start with a'/'");
        return {};
    }
    try {
        // A leading slash makes XPath start at the document, whichever node is passed as root. The
        // first match is taken; a path that matches nothing gives a null node without a log entry.
        return root.select_node(element.rootPath.c_str()).node();
    } catch (const pugi::xpath_exception& e) {
        engine::Log::Error("[HVXmlHandler] bad root path " + element.rootPath + ": " + e.what());
        return {};
    }
}

pugi::xml_node HVXmlHandler::GetExistingNode(pugi::xml_node root, const HVXmlElement& element) {
    pugi::xml_node under = GetElementRoot(root, element);
    if (!under) return {};
    if (!IsPlainName(element.elementName)) {
        engine::Log::Error("[HVXmlHandler] not an element name: " + element.elementName);
        return {};
    }
    // Names and values are bound as variables, so a quote in a value cannot change the query.
    pugi::xpath_variable_set vars;
    // Two attributes on "activity" build activity[@*[local-name()=$n0]=$v0 and
    // @*[local-name()=$n1]=$v1]. Comparing local names lets "name" match android:name under any
    // prefix, and the attribute's declared type plays no part. With no attributes, the first child
    // of that name matches.
    std::string query = element.elementName;
    for (size_t i = 0; i < element.attributes.size(); ++i) {
        const std::string n = "n" + std::to_string(i), v = "v" + std::to_string(i);
        vars.set(n.c_str(), element.attributes[i].name.c_str());
        vars.set(v.c_str(), element.attributes[i].value.c_str());
        query += (i == 0 ? "[" : " and ");
        query += "@*[local-name()=$" + n + "]=$" + v;
    }
    if (!element.attributes.empty()) query += "]";
    try {
        return under.select_node(pugi::xpath_query(query.c_str(), &vars)).node();
    } catch (const pugi::xpath_exception& e) {
        engine::Log::Error("[HVXmlHandler] bad query " + query + ": " + e.what());
        return {};
    }
}

void HVXmlHandler::CreateElement(pugi::xml_document&, pugi::xml_node root, const HVXmlElement& element,
                                 bool insertBefore) {
    // A null result can also mean a bad root path or name, so both are tested again below before
    // anything is added.
    if (GetExistingNode(root, element)) return;
    pugi::xml_node under = GetElementRoot(root, element);
    if (!under || !IsPlainName(element.elementName)) return;
    // This looks at all depths, unlike the lookup above, and ignores attributes: it only picks a
    // position. The new element goes before the first namesake or after the last, and at the end
    // of the parent when there is none.
    const pugi::xpath_node_set same = under.select_nodes(("descendant::" + element.elementName).c_str());
    pugi::xml_node created;
    if (same.empty()) {
        created = under.append_child(element.elementName.c_str());
    } else {
        // A namesake deeper down places the new element beside the child of the root that holds it.
        pugi::xml_node anchor =
            ChildHolding(under, (insertBefore ? same.first() : same[same.size() - 1]).node());
        created = insertBefore ? under.insert_child_before(element.elementName.c_str(), anchor)
                               : under.insert_child_after(element.elementName.c_str(), anchor);
    }
    SetAttributes(created, element.attributes);
}

void HVXmlHandler::UpdateElement(pugi::xml_document& document, pugi::xml_node root,
                                 const HVXmlElement& element,
                                 const std::vector<HVXmlAttribute>& newAttributes, bool createIfNotFound,
                                 bool insertBefore) {
    // Attributes are merged: those listed are set or added, and others on the element stay.
    if (pugi::xml_node found = GetExistingNode(root, element)) {
        SetAttributes(found, newAttributes);
        return;
    }
    if (!createIfNotFound) return;
    // The new attributes replace the search ones entirely, so a search value missing from
    // newAttributes is not written. CreateElement then searches by the new values and adds nothing
    // if such an element exists.
    HVXmlElement created = element;
    created.attributes = newAttributes;
    CreateElement(document, root, created, insertBefore);
}

void HVXmlHandler::DeleteNode(pugi::xml_node root, const HVXmlElement& element) {
    // Only the first match goes, together with its whole subtree.
    if (pugi::xml_node found = GetExistingNode(root, element)) found.parent().remove_child(found);
}

void HVXmlHandler::SetAttributes(pugi::xml_node node, const std::vector<HVXmlAttribute>& attributes) {
    for (const HVXmlAttribute& a : attributes)
        SetAttribute(node, a);
}

void HVXmlHandler::SetAttribute(pugi::xml_node node, const HVXmlAttribute& attribute) {
    if (!node) return;
    switch (attribute.hvAttributeType) {
    case HVAttributeType::Android:
        SetNamespaced(node, AndroidNamespace, "android", attribute.name, attribute.value);
        return;
    case HVAttributeType::Tools:
        SetNamespaced(node, ToolsNamespace, "tools", attribute.name, attribute.value);
        return;
    // Here the attribute's name is the prefix being declared and its value is the URI.
    case HVAttributeType::Xmlns: {
        const std::string name = "xmlns:" + attribute.name;
        pugi::xml_attribute a = node.attribute(name.c_str());
        if (!a) a = node.append_attribute(name.c_str());
        a = attribute.value.c_str();
        return;
    }
    case HVAttributeType::None: {
        pugi::xml_attribute a = node.attribute(attribute.name.c_str());
        if (!a) a = node.append_attribute(attribute.name.c_str());
        a = attribute.value.c_str();
        return;
    }
    }
}

} // namespace Holvane::Zelmark
