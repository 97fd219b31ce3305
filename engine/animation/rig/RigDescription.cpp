/*
 * Parses a rig from JSON into a flat list of parts that refer to their parents by index. Parsing
 * stops at the first problem, sets the error text and returns null, so no half-read rig gets out.
 * PathOf follows the parent indexes to name a part's place below the root.
 */
#include "engine/animation/rig/RigDescription.h"

#include "engine/animation/animator/AnimationFile.h"

#include <cmath>

namespace engine {

namespace {

// A missing key succeeds and leaves `out` at its default; only a value that is present but
// malformed fails.
bool ReadVector(const Json& part, const char* key, glm::vec3& out) {
    auto it = part.find(key);
    return it == part.end() || FromJson(*it, out);
}

bool ReadFloat(const Json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>())) return false;
    out = static_cast<float>(it->get<double>());
    return true;
}

// The bool gives the registration a place at namespace scope, so it runs during static
// initialisation.
const bool loader = AnimationFile::Register<RigDescription>(
    [](const Json& json, std::string& error) -> std::shared_ptr<Resource> {
        return RigDescription::FromJson(json, error);
    });

} // namespace

std::shared_ptr<RigDescription> RigDescription::FromJson(const Json& json, std::string& error) {
    auto fail = [&error](std::string message) {
        error = std::move(message);
        return nullptr;
    };
    if (!json.is_object()) return fail("a rig is an object");
    auto rig = std::make_shared<RigDescription>();
    rig->_name = "Rig";
    if (auto n = json.find("name"); n != json.end()) {
        if (!n->is_string()) return fail("\"name\" is text");
        rig->_name = n->get<std::string>();
    }
    auto parts = json.find("parts");
    if (parts == json.end() || !parts->is_array() || parts->empty())
        return fail("\"parts\" is a list of parts");
    for (const Json& pj : *parts) {
        RigPartDescription p;
        auto name = pj.is_object() ? pj.find("name") : pj.end();
        // The order matters: the iterator is read only once the part is known to be an object that
        // has the key. A '/' is refused because PathOf joins names with it.
        if (!pj.is_object() || name == pj.end() || !name->is_string() || name->get<std::string>().empty() ||
            name->get<std::string>().find('/') != std::string::npos)
            return fail("every part needs a \"name\" without '/'");
        p.name = name->get<std::string>();
        const std::string at = "part " + p.name;
        // Names are unique across the whole rig, not just among siblings, because \"parent\" finds
        // a part by name alone.
        for (const auto& other : rig->_parts)
            if (other.name == p.name) return fail(at + ": the name is taken");
        if (auto parent = pj.find("parent"); parent != pj.end()) {
            if (!parent->is_string()) return fail(at + ": \"parent\" names an earlier part");
            // Searches only the parts read so far, so a part naming itself or a later one is
            // refused. Parent indexes are thus lower than the part's own, which rules out cycles
            // and lets RigBuilder create parents first.
            for (size_t i = 0; i < rig->_parts.size(); ++i)
                if (rig->_parts[i].name == parent->get<std::string>()) p.parent = static_cast<int>(i);
            if (p.parent < 0) return fail(at + ": \"parent\" names an earlier part");
        }
        if (auto shape = pj.find("shape"); shape != pj.end())
            if (!shape->is_string() || !RigPart::ParseShape(shape->get<std::string>(), p.shape))
                return fail(at + ": unknown shape");
        if (!ReadVector(pj, "position", p.position) || !ReadVector(pj, "rotation", p.euler) ||
            !ReadVector(pj, "size", p.size) || !ReadVector(pj, "center", p.center) ||
            !ReadVector(pj, "shapeRotation", p.shapeEuler))
            return fail(at + ": a vector is [x, y, z]");
        if (!ReadFloat(pj, "radius", p.radius) || !ReadFloat(pj, "height", p.height))
            return fail(at + ": \"radius\" and \"height\" are numbers");
        if (auto m = pj.find("material"); m != pj.end()) {
            if (!m->is_number_integer() || m->get<int>() < 0)
                return fail(at + ": \"material\" is a slot number");
            p.material = m->get<int>();
        }
        if (auto r = pj.find("ragdoll"); r != pj.end()) {
            // A mass of 0 is accepted and means no body of its own: RagdollLayout lets such a part
            // ride on the body above.
            if (!r->is_object() || !ReadFloat(*r, "mass", p.ragdoll.mass) ||
                !ReadFloat(*r, "swing", p.ragdoll.swing) || !ReadFloat(*r, "twist", p.ragdoll.twist) ||
                p.ragdoll.mass < 0.0f)
                return fail(at + ": \"ragdoll\" is {mass, swing, twist}");
        }
        rig->_parts.push_back(std::move(p));
    }
    return rig;
}

// Prepends each ancestor in turn: \"Head\", \"Spine/Head\", \"Pelvis/Spine/Head\". The root
// object's name is not included, and `part` must be a valid index.
std::string RigDescription::PathOf(size_t part) const {
    std::string path = _parts[part].name;
    for (int p = _parts[part].parent; p >= 0; p = _parts[static_cast<size_t>(p)].parent)
        path = _parts[static_cast<size_t>(p)].name + "/" + path;
    return path;
}

} // namespace engine
