/*
 * Carries the state needed while JSON is read into registered types: the current path, the errors
 * so far and the objects that references may name. ReadFields pushes each key onto the path and
 * passes this context to the field's reader, which can come back for nested records, references or
 * enum names. Problems are collected instead of thrown, so one pass can report several. SetFrame
 * has to supply the top objects before ResolveObject can succeed.
 */
#include "engine/core/ReadContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace engine {

ReadContext::ReadContext(std::string tag, std::string file) : _tag(std::move(tag)), _file(std::move(file)) {}

// Always returns false, so callers can fail and return in one statement. The path is copied into
// the line at once because later pushes and pops change it.
bool ReadContext::Fail(std::string_view message) {
    std::string line = "[" + _tag + "] " + _file + ": ";
    if (!_path.empty()) line += _path + ": ";
    line += message;
    _errors.push_back(std::move(line));
    return false;
}

void ReadContext::LogErrors() const {
    for (const std::string& e : _errors)
        Log::Error(e);
}

bool ReadContext::Parse(std::string_view text, Json& out) {
    std::string error;
    auto parsed = engine::Parse(text, &error);
    if (!parsed) {
        // Keep the library's position and reason, not its error-class prefix.
        if (auto close = error.find("] "); error.starts_with("[json.exception") && close != std::string::npos)
            error = error.substr(close + 2);
        return Fail("malformed JSON: " + error);
    }
    // The output is replaced only on success; after malformed text it keeps its old value.
    out = std::move(*parsed);
    return true;
}

void ReadContext::Push(std::string_view key) {
    // The mark is the length before this segment, so Pop can cut it off exactly, however much
    // escaping lengthened the key.
    _marks.push_back(_path.size());
    _path += '/';
    // Escaping follows JSON Pointer, so a slash inside a key is not taken for a separator: a/b is
    // written as a~1b.
    for (char c : key) {
        if (c == '~')
            _path += "~0";
        else if (c == '/')
            _path += "~1";
        else
            _path += c;
    }
}

void ReadContext::Push(size_t index) {
    _marks.push_back(_path.size());
    _path += '/';
    _path += std::to_string(index);
}

void ReadContext::Pop() {
    // SetPath drops the marks, so a Pop left over from before it finds none and leaves the new
    // path alone.
    if (_marks.empty()) return;
    _path.resize(_marks.back());
    _marks.pop_back();
}

void ReadContext::SetPath(std::string path) {
    _path = std::move(path);
    _marks.clear();
}

void ReadContext::SetFrame(std::vector<GameObject*> top, bool sceneRoots) {
    // These are plain pointers, so the objects must stay alive for as long as references are
    // resolved against them.
    _top = std::move(top);
    _sceneRoots = sceneRoots;
}

Object* ReadContext::ResolveObject(const std::string& reference, bool (*fits)(const Object*)) {
    if (_top.empty()) {
        Fail("object references only work inside a template or scene");
        return nullptr;
    }
    if (!reference.starts_with('#')) {
        Fail("expected a reference starting with # (\"#\", \"#Child/Name\", \"#Child:Type\"), not \"" +
             reference + "\"");
        return nullptr;
    }
    std::string_view rest = std::string_view(reference).substr(1);
    std::string_view typeName;
    // The first colon separates path from type: #Arm/Hand:Light gives Arm/Hand and Light. Both
    // views point into the reference string.
    if (auto colon = rest.find(':'); colon != std::string_view::npos) {
        typeName = rest.substr(colon + 1);
        rest = rest.substr(0, colon);
    }
    GameObject* object = nullptr;
    // In a template the path starts below its top object, and # alone names that object. In a
    // scene the first segment must name a root, so # alone finds nothing.
    if (!_sceneRoots) {
        object = rest.empty() ? _top.front() : _top.front()->FindChild(rest);
    } else if (!rest.empty()) {
        auto slash = rest.find('/');
        std::string_view first = rest.substr(0, slash);
        for (GameObject* root : _top) {
            // Roots may share a name, so one that lacks the rest of the path does not end the
            // search.
            if (root->Name() != first) continue;
            object = slash == std::string_view::npos ? root : root->FindChild(rest.substr(slash + 1));
            if (object) break;
        }
    }
    if (!object) {
        Fail("no object at " + reference);
        return nullptr;
    }
    const ClassInfo* type = nullptr;
    // A named type limits the search to components. Without one, the object itself is tried first
    // and then its components.
    if (!typeName.empty()) {
        type = Registry::Find(typeName);
        if (!type) {
            Fail("unknown type " + std::string(typeName) + " in " + reference);
            return nullptr;
        }
    } else if (fits(object)) {
        return object;
    }
    // The first component that passes wins, so their order decides when several fit.
    for (auto& c : object->Components()) {
        if (type) {
            const ClassInfo* info = Registry::Of(*c);
            if (!info || !info->IsA(type)) continue;
        }
        if (fits(c.get())) return c.get();
    }
    if (type)
        Fail(reference + " names no " + std::string(typeName) + " that fits the field");
    else
        Fail("no component that fits the field on " + reference);
    return nullptr;
}

bool ReadContext::ReadFields(const ClassInfo& info, void* self, const Json& fields) {
    if (!fields.is_object()) return Fail("expected an object of fields");
    bool ok = true;
    for (auto& [key, value] : fields.items()) {
        Scope scope(*this, key);
        void* owner = self;
        const FieldInfo* field = info.FindField(key, owner);
        if (!field) {
            // An unknown key makes the result false, but the remaining fields are still read.
            ok = Fail(info.name + " has no field " + key);
            continue;
        }
        // The read stands left of && so that it runs even after an earlier failure and can report
        // its own errors.
        ok = field->read(owner, value, *this) && ok;
    }
    return ok;
}

bool ReadContext::ReadRecord(std::type_index type, void* record, const Json& value) {
    const ClassInfo* info = Registry::Find(type);
    if (!info) return Fail(std::string("the record type ") + type.name() + " is not registered");
    // Reading on in the same context makes errors inside the record carry the full path from the
    // outer object.
    return ReadFields(*info, record, value);
}

bool ReadContext::EnumFromName(std::type_index type, std::string_view name, int& value) {
    const EnumInfo* info = Registry::FindEnum(type);
    if (info) {
        // Names must match exactly, including case, and value is left untouched when none does.
        for (auto& [n, v] : info->values) {
            if (n == name) {
                value = v;
                return true;
            }
        }
        return Fail(std::string(name) + " is not a value of " + info->name);
    }
    return Fail("expected an integer (the enum has no registered names)");
}

} // namespace engine
