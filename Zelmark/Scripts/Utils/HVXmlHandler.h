#pragma once
// Edits the project's platform manifest (an XML file) for the authoring tools: elements are
// found by name and attribute values, added once, updated or removed.
#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Holvane::Zelmark {

class HVXmlHandler {
public:
    enum class HVAttributeType : int { None = 0, Android = 1, Xmlns = 2, Tools = 3 };

    struct HVXmlAttribute {
        std::string name;
        HVAttributeType hvAttributeType = HVAttributeType::None;
        std::string hvAttributeTypeName; // kept from the text form; no operation reads it
        std::string value;

        HVXmlAttribute(std::string name, HVAttributeType type, std::string value);
        HVXmlAttribute(std::string name, std::string typeName, std::string value);
    };

    struct HVXmlElement {
        std::string rootPath; // an absolute path from the document's root element; empty for that element
        std::string elementName;
        std::vector<HVXmlAttribute> attributes;
    };

    static constexpr const char* AndroidNamespace = "http://schemas.android.com/apk/res/android";
    static constexpr const char* ToolsNamespace = "http://schemas.android.com/tools";

    // The folder that UpdateDocument's paths are relative to: the project's assets by default.
    static void SetDataFolder(std::filesystem::path folder);
    static const std::filesystem::path& DataFolder();

    using Updates = std::function<void(pugi::xml_document& document, pugi::xml_node root)>;
    // Loads, lets `updates` edit (when given) and saves the file; false with `error` filled when
    // the file cannot be read, parsed or written.
    static bool UpdateDocument(const std::string& filePath, const Updates& updates,
                               std::string* error = nullptr);

    static pugi::xml_node GetElementRoot(pugi::xml_node root, const HVXmlElement& element);
    static pugi::xml_node GetExistingNode(pugi::xml_node root, const HVXmlElement& element);
    static void CreateElement(pugi::xml_document& document, pugi::xml_node root, const HVXmlElement& element,
                              bool insertBefore = false);
    static void UpdateElement(pugi::xml_document& document, pugi::xml_node root, const HVXmlElement& element,
                              const std::vector<HVXmlAttribute>& newAttributes, bool createIfNotFound = false,
                              bool insertBefore = false);
    static void DeleteNode(pugi::xml_node root, const HVXmlElement& element);
    static void SetAttributes(pugi::xml_node node, const std::vector<HVXmlAttribute>& attributes);
    static void SetAttribute(pugi::xml_node node, const HVXmlAttribute& attribute);
};

} // namespace Holvane::Zelmark
