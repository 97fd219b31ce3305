/*
 * Turns template and scene JSON into prototype trees in two passes. The first walks the nodes,
 * making objects and components and queueing each component's "fields"; the second, at the end of
 * Run, reads the queued fields once the whole tree stands, so a reference may point to an object
 * further down the file. A nested template goes through Resources::Load and can come back into
 * ParseText with a new Parser, so the chain of paths being parsed is kept outside the class.
 * Errors gather in the ReadContext and are logged together when Run ends.
 */
#include "engine/core/TemplateParser.h"

#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Layers.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/TreeCloner.h"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace engine {

namespace {

// Store paths of the templates being parsed, outermost first: a nested instance of one
// of them would never end.
std::vector<std::string>& Loading() {
    static std::vector<std::string> loading;
    return loading;
}

// Keeps the path in the chain for exactly one parse. The destructor removes it on failing returns
// too; a path left behind would make the next load of that file look like a cycle.
class LoadingGuard {
public:
    explicit LoadingGuard(const std::string& path) { Loading().push_back(path); }
    ~LoadingGuard() { Loading().pop_back(); }
};

// With "A" and "B" being parsed and B naming "A" again, this gives "A -> B -> A".
std::string Cycle(const std::string& path) {
    std::string out;
    for (const std::string& p : Loading())
        out += p + " -> ";
    return out + path;
}

// "Maps/Map0" gives "Map0", and a path without a slash comes back whole. A path that ends in a
// slash gives an empty string, which Run replaces with "GameObject" for a template's root.
std::string LastSegment(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A component's "fields" held back for the second pass. The pointer leads into the Json given to
// Run, which must stay alive and unchanged until Run returns; path is the place in the file that
// errors should name.
struct PendingFields {
    Component* component;
    const Json* fields;
    std::string path;
};

class Parser {
public:
    Parser(std::string path, std::string file)
        : _context("Template", std::move(file)), _path(std::move(path)) {}

    struct Result {
        std::vector<std::unique_ptr<GameObject>> roots;
        std::string sceneName;
        bool scene = false;
        size_t objects = 0;
    };

    // Every error is logged. A damaged part fails alone: a field that does not read keeps
    // its default, a component entry that names no component and an object that cannot be
    // made (a bad nested template) are left out, and the rest is kept. False only when
    // nothing usable is left: not an object, nesting too deep, or a template whose root failed.
    bool Run(const Json& json, Result& result) {
        if (!json.is_object()) {
            _context.Fail("expected an object");
            _fatal = true;
        } else if (json.contains("roots")) {
            // The "roots" key alone makes the file a scene, even with one root or none.
            result.scene = true;
            result.sceneName = LastSegment(_path);
            CheckKeys(json, {"name", "roots"});
            if (auto name = json.find("name"); name != json.end()) {
                ReadContext::Scope scope(_context, "name");
                FieldCodec<std::string>::Read(*name, result.sceneName, _context);
            }
            ReadContext::Scope scope(_context, "roots");
            const Json& roots = json["roots"];
            if (!roots.is_array()) {
                _context.Fail("expected an array of objects");
                _fatal = true;
            } else {
                for (size_t i = 0; i < roots.size(); ++i) {
                    ReadContext::Scope item(_context, i);
                    Node(roots[i], nullptr, "GameObject");
                }
            }
        } else {
            std::string name = LastSegment(_path);
            Node(json, nullptr, name.empty() ? "GameObject" : name);
        }
        std::vector<GameObject*> top;
        for (auto& r : _roots)
            top.push_back(r.get());
        // Must come before any field is read: references in the fields are resolved from these
        // roots.
        _context.SetFrame(top, result.scene);
        for (const PendingFields& p : _pending) {
            // The scopes of the first pass have closed by now, so the saved path is put back for
            // error messages.
            _context.SetPath(p.path);
            // dynamic_cast to void* gives the address of the whole object, which can differ from
            // the Component pointer when a class has several bases.
            _context.ReadFields(*Registry::Of(*p.component), dynamic_cast<void*>(p.component), *p.fields);
        }
        _context.LogErrors();
        // A scene may end up with no roots and still succeed; a template may not, so Root(0)
        // exists on each template that loads.
        if (_fatal || (!result.scene && _roots.empty())) return false;
        result.roots = std::move(_roots);
        result.objects = _objects;
        return true;
    }

    ReadContext& Context() { return _context; }

private:
    // An unknown key is reported but stops nothing: a node with a misspelt "childen" gets a log
    // line, and its other keys are still read.
    void CheckKeys(const Json& json, std::initializer_list<const char*> keys) {
        for (const auto& item : json.items()) {
            const std::string& key = item.key();
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) {
                ReadContext::Scope scope(_context, key);
                _context.Fail("unknown key");
            }
        }
    }

    // The returned pointer stays valid as _roots grows, because the vector moves the unique_ptrs
    // and not the objects.
    GameObject* Adopt(std::unique_ptr<GameObject> root) {
        _roots.push_back(std::move(root));
        return _roots.back().get();
    }

    // Makes one object with all that hangs below it; a null parent makes it a root. A node with a
    // "template" key goes to Instance instead. The object is created first because the later steps
    // write into it, and Children calls back here for each child.
    void Node(const Json& json, GameObject* parent, const std::string& defaultName) {
        if (!json.is_object()) {
            _context.Fail("expected an object");
            return;
        }
        if (json.contains("template")) {
            Instance(json, parent);
            return;
        }
        CheckKeys(json, {"name", "tag", "layer", "active", "transform", "components", "children"});
        std::string name = defaultName;
        if (auto n = json.find("name"); n != json.end()) {
            ReadContext::Scope scope(_context, "name");
            FieldCodec<std::string>::Read(*n, name, _context);
        }
        GameObject* object = parent ? TreeCloner::MakeChild(std::move(name), parent)
                                    : Adopt(TreeCloner::MakeDetached(std::move(name)));
        ++_objects;
        Properties(json, object);
        std::map<const ClassInfo*, size_t> matched;
        Components(json, object, false, matched);
        Children(json, object);
    }

    // A nested template: its prototype copied here, then this node's overrides.
    void Instance(const Json& json, GameObject* parent) {
        CheckKeys(json,
                  {"template", "name", "tag", "layer", "active", "transform", "components", "children"});
        std::shared_ptr<const Template> nested;
        {
            // The inner block closes the "template" scope before the overrides are read, so their
            // errors carry their own paths.
            ReadContext::Scope scope(_context, "template");
            const Json& ref = json["template"];
            if (!ref.is_string()) {
                _context.Fail("expected a template path");
                return;
            }
            const std::string& path = ref.get_ref<const std::string&>();
            // ParseJson makes the same test, but failing here places the error at the node that
            // closes the loop and leaves out only that node.
            if (std::find(Loading().begin(), Loading().end(), path) != Loading().end()) {
                _context.Fail("template includes itself: " + Cycle(path));
                return;
            }
            // Asked first so that a missing file and a file that fails to load get different
            // messages.
            if (!Resources::Exists<Template>(path)) {
                _context.Fail("no template at " + path);
                return;
            }
            nested = Resources::Load<Template>(path);
            if (!nested) {
                _context.Fail("template " + path + " does not load");
                return;
            }
            // The copy below takes only Root(0), which would drop a scene's other roots, and an
            // empty scene has none.
            if (nested->IsScene()) {
                _context.Fail(path + " is a scene, not a template");
                return;
            }
        }
        TreeCloner cloner;
        GameObject* object = parent ? cloner.Copy(*nested->Root(), parent, nullptr)
                                    : Adopt(cloner.CopyDetached(*nested->Root()));
        // Copies the nested template's own field values now. This node's field overrides wait in
        // _pending until the end of Run, so they land on top of these values.
        cloner.CopyFields();
        // The count covers the whole copied tree. A plain root with two instances of a five-object
        // template gives 1 + 5 + 5 = 11, the figure SceneLoader reserves for.
        _objects += nested->ObjectCount();
        if (auto n = json.find("name"); n != json.end()) {
            ReadContext::Scope scope(_context, "name");
            std::string name;
            if (FieldCodec<std::string>::Read(*n, name, _context)) object->SetName(std::move(name));
        }
        Properties(json, object);
        std::map<const ClassInfo*, size_t> matched;
        Components(json, object, true, matched);
        Children(json, object);
    }

    // A key that is absent leaves the object as it is, so in an instance the nested template's
    // tag, layer, active flag and placement stay in force.
    void Properties(const Json& json, GameObject* object) {
        if (auto tag = json.find("tag"); tag != json.end()) {
            ReadContext::Scope scope(_context, "tag");
            std::string value;
            if (FieldCodec<std::string>::Read(*tag, value, _context)) object->SetTag(std::move(value));
        }
        if (auto layer = json.find("layer"); layer != json.end()) {
            ReadContext::Scope scope(_context, "layer");
            // -1 means no usable layer: after an unknown name or a number out of range the object
            // keeps the layer it had.
            int value = -1;
            if (layer->is_string()) {
                value = Layers::NameToLayer(layer->get_ref<const std::string&>());
                if (value < 0) _context.Fail("no layer is named " + layer->get<std::string>());
            } else if (FieldCodec<int>::Read(*layer, value, _context) &&
                       (value < 0 || value >= Layers::Count)) {
                _context.Fail("layer out of range 0..31");
                value = -1;
            }
            if (value >= 0) object->SetLayer(value);
        }
        if (auto active = json.find("active"); active != json.end()) {
            ReadContext::Scope scope(_context, "active");
            bool value = true;
            if (FieldCodec<bool>::Read(*active, value, _context)) object->SetActive(value);
        }
        if (auto transform = json.find("transform"); transform != json.end()) {
            ReadContext::Scope scope(_context, "transform");
            Placement(*transform, *object->GetTransform());
        }
    }

    void Placement(const Json& json, Transform& transform) {
        if (!json.is_object()) {
            _context.Fail("expected {\"position\": ..., \"rotation\": ..., \"scale\": ...}");
            return;
        }
        CheckKeys(json, {"position", "rotation", "scale"});
        // Starting from the present values lets an override name just one part. If the nested
        // template has scale 2 and the node gives only "position", the scale stays 2.
        glm::vec3 position = transform.LocalPosition();
        glm::quat rotation = transform.LocalRotation();
        glm::vec3 scale = transform.LocalScale();
        if (auto p = json.find("position"); p != json.end()) {
            ReadContext::Scope scope(_context, "position");
            FieldCodec<glm::vec3>::Read(*p, position, _context);
        }
        if (auto r = json.find("rotation"); r != json.end()) {
            ReadContext::Scope scope(_context, "rotation");
            FieldCodec<glm::quat>::Read(*r, rotation, _context);
        }
        if (auto s = json.find("scale"); s != json.end()) {
            ReadContext::Scope scope(_context, "scale");
            FieldCodec<glm::vec3>::Read(*s, scale, _context);
        }
        transform.SetLocalPositionAndRotation(position, rotation);
        transform.SetLocalScale(scale);
    }

    // In an instance, the n-th entry of a type overrides the n-th component of that type
    // the template has; entries beyond those add components.
    void Components(const Json& json, GameObject* object, bool overrides,
                    std::map<const ClassInfo*, size_t>& matched) {
        auto list = json.find("components");
        if (list == json.end()) return;
        ReadContext::Scope scope(_context, "components");
        if (!list->is_array()) {
            _context.Fail("expected an array of components");
            return;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            ReadContext::Scope item(_context, i);
            const Json& entry = (*list)[i];
            if (!entry.is_object()) {
                _context.Fail("expected {\"type\": ..., \"enabled\": ..., \"fields\": {...}}");
                continue;
            }
            CheckKeys(entry, {"type", "enabled", "fields"});
            const ClassInfo* info = ComponentClass(entry);
            // A bad entry is skipped before it is counted in matched, so it does not shift the
            // overrides that follow.
            if (!info) continue;
            Component* component = nullptr;
            if (overrides) {
                // Say the template has two components of a type and the list has three entries for
                // it. skip is 0 and then 1, which find the first and the second; the third time it
                // is 2, the search runs out, and a new component is attached. The attached one is
                // counted as well, so a fourth entry adds another instead of changing it.
                size_t skip = matched[info]++;
                for (auto& c : object->Components()) {
                    // The class must be the same one: an entry that names a base class does not
                    // match a component of a derived class.
                    if (Registry::Of(*c) != info) continue;
                    if (skip-- == 0) {
                        component = c.get();
                        break;
                    }
                }
            }
            if (!component) component = object->Attach(info->makeComponent());
            if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
                ReadContext::Scope e(_context, "enabled");
                bool value = true;
                // Only a Behaviour has the flag. On any other component "enabled" is logged as an
                // error, yet the component stays and its fields are still read.
                auto* behaviour = dynamic_cast<Behaviour*>(component);
                if (!behaviour)
                    _context.Fail(info->name + " is not a Behaviour and has no enabled flag");
                else if (FieldCodec<bool>::Read(*enabled, value, _context))
                    behaviour->SetEnabled(value);
            }
            if (auto fields = entry.find("fields"); fields != entry.end()) {
                ReadContext::Scope f(_context, "fields");
                _pending.push_back({component, &*fields, _context.Path()});
            }
        }
    }

    // Finds the class an entry names. Null means the error is already recorded and the caller just
    // skips the entry; a class that is returned has a makeComponent that can be called without a
    // further test.
    const ClassInfo* ComponentClass(const Json& entry) {
        ReadContext::Scope scope(_context, "type");
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            _context.Fail("expected a component class name");
            return nullptr;
        }
        const std::string& name = type->get_ref<const std::string&>();
        const ClassInfo* info = Registry::Find(name);
        if (!info) {
            _context.Fail("unknown component type " + name);
            return nullptr;
        }
        if (info == Registry::Of<Transform>()) {
            _context.Fail("the Transform is set by the node's \"transform\"");
            return nullptr;
        }
        if (!info->makeComponent) {
            _context.Fail(name + " is not a component that can be added");
            return nullptr;
        }
        return info;
    }

    void Children(const Json& json, GameObject* object) {
        auto children = json.find("children");
        // Once the file is refused no further children are read, so the walk unwinds quickly and
        // the depth error is not repeated for each sibling.
        if (children == json.end() || _fatal) return;
        ReadContext::Scope scope(_context, "children");
        if (!children->is_array()) {
            _context.Fail("expected an array of objects");
            return;
        }
        // Each level is a few calls deep here, and copying and destroying the tree recurse too.
        if (_depth >= TemplateParser::MAX_DEPTH) {
            // The whole path would run to thousands of segments; the file is refused as a whole.
            _context.SetPath({});
            _context.Fail("objects nested deeper than " + std::to_string(TemplateParser::MAX_DEPTH) +
                          " levels");
            _fatal = true;
            return;
        }
        ++_depth;
        for (size_t i = 0; i < children->size() && !_fatal; ++i) {
            ReadContext::Scope item(_context, i);
            Node((*children)[i], object, "GameObject");
        }
        --_depth;
    }

    ReadContext _context;
    std::string _path;
    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<PendingFields> _pending;
    size_t _objects = 0;
    size_t _depth = 0;
    bool _fatal = false;
};

// The value matters less than its initializer, which registers the .json loader during static
// initialization.
const bool registered = [] {
    Resources::AddLoader<Template>({".json"}, [](const Resources::File& file) -> std::shared_ptr<Resource> {
        std::string text;
        if (!file.ReadText(text)) return nullptr;
        return TemplateParser::ParseText(text, file.path, file.Label());
    });
    return true;
}();

} // namespace

std::shared_ptr<Template> TemplateParser::ParseText(std::string_view text, const std::string& path,
                                                    const std::string& file) {
    // This parser only lends its context to the JSON reader, so syntax errors carry the file's
    // name; ParseJson makes a new one for the tree.
    Parser parser(path, file);
    Json json;
    if (!parser.Context().Parse(text, json)) {
        // Malformed or nested too deep for the JSON reader: nothing of the file is used.
        parser.Context().LogErrors();
        return nullptr;
    }
    return ParseJson(json, path, file);
}

std::shared_ptr<Template> TemplateParser::ParseJson(const Json& json, const std::string& path,
                                                    const std::string& file) {
    // Must run before the guard adds the path, or each file would seem to include itself. It also
    // covers calls that do not come through Instance.
    if (std::find(Loading().begin(), Loading().end(), path) != Loading().end()) {
        ReadContext context("Template", file);
        context.Fail("template includes itself: " + Cycle(path));
        context.LogErrors();
        return nullptr;
    }
    // Held until the return, so templates nested in this file find its path in the chain while Run
    // loads them.
    LoadingGuard guard(path);
    Parser::Result result;
    if (!Parser(path, file).Run(json, result)) return nullptr;
    auto out = std::make_shared<Template>();
    out->_roots = std::move(result.roots);
    out->_sceneName = std::move(result.sceneName);
    out->_scene = result.scene;
    out->_objectCount = result.objects;
    return out;
}

} // namespace engine
