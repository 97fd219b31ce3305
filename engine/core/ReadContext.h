#pragma once
// What a field reader needs besides the JSON value: where it is (file and JSON path, for
// the error message), how to resolve "#Path:Type" references, and the registry.
#include "engine/core/Json.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;
struct ClassInfo;

class ReadContext {
public:
    // tag: the log tag ("Template"); file: the store file ("Maps/Map0.json").
    ReadContext(std::string tag, std::string file);

    // Records "[tag] file: /json/path: message"; returns false so readers can `return Fail(...)`.
    bool Fail(std::string_view message);
    bool Ok() const { return _errors.empty(); }
    const std::vector<std::string>& Errors() const { return _errors; }
    void LogErrors() const;
    const std::string& File() const { return _file; }

    // Parses a whole file; on bad JSON records where it broke.
    bool Parse(std::string_view text, Json& out);

    // The JSON pointer of the value being read.
    void Push(std::string_view key);
    void Push(size_t index);
    void Pop();
    // Push on construction, Pop on destruction.
    class Scope {
    public:
        Scope(ReadContext& context, std::string_view key) : _context(context) { context.Push(key); }
        Scope(ReadContext& context, size_t index) : _context(context) { context.Push(index); }
        ~Scope() { _context.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& _context;
    };
    const std::string& Path() const { return _path; }
    void SetPath(std::string path);

    // References resolve against these objects: one template root, or the roots of a
    // scene (then "#Name/..." starts with a root's name). With none set, references fail.
    void SetFrame(std::vector<GameObject*> top, bool sceneRoots);
    // "#Path" or "#Path:Type": the object, or the first of its components of that class
    // (any when no type is given) for which `fits` holds. Null after Fail when none.
    Object* ResolveObject(const std::string& reference, bool (*fits)(const Object*));

    // Registry-backed reading shared by the codecs.
    bool ReadFields(const ClassInfo& info, void* self, const Json& fields);
    bool ReadRecord(std::type_index type, void* record, const Json& value);
    bool EnumFromName(std::type_index type, std::string_view name, int& value);

private:
    std::string _tag;
    std::string _file;
    std::string _path;
    std::vector<size_t> _marks;
    std::vector<std::string> _errors;
    std::vector<GameObject*> _top;
    bool _sceneRoots = false;
};

} // namespace engine
