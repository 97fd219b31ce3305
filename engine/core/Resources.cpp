/*
 * Turns store paths into shared resources by searching the roots for a file and handing it to a
 * registered loader. LoadAs checks the path, collects the loaders for the type, finds the file,
 * then answers from the cache or runs the loader; LoadAllAs lists a folder and sends each name
 * through LoadAs. Both work on one Store, whose tables are keyed by the loader's type and the
 * path, so types served by one loader share the same object. Loaders must be added before the
 * first load that needs them.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Searches hold raw pointers to these entries, and LoadAs still uses one after its loader returns,
// so a loader must not call AddLoader: growing the vector would leave them dangling.
struct LoaderEntry {
    std::type_index type;
    std::vector<std::string> extensions;
    Resources::Loader load;
};

struct Found {
    const LoaderEntry* loader = nullptr;
    Resources::File file;
};

// Authored files first, then what the build renders; the first root holding a path wins.
std::vector<fs::path> DefaultRoots() {
    return {fs::path(HOLVANE_ASSETS_DIR) / "Resources", fs::path(HOLVANE_BUILD_RESOURCES_DIR)};
}

struct Store {
    std::vector<fs::path> roots = DefaultRoots();
    std::vector<LoaderEntry> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const Resource>> cache;
    // Files whose load failed, with the write time of the version that failed.
    std::map<std::pair<std::type_index, std::string>, fs::file_time_type> failed;
};

// Never destroyed: cached templates hold objects whose destructors need the object
// table, which static destruction may already have torn down.
Store& S() {
    static Store& store = *new Store;
    return store;
}

// Writes control bytes as hex, so a newline in a path shows as \x0a and cannot split a log line.
// The unsigned cast keeps UTF-8 bytes from looking negative and being escaped.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

bool Checked(std::string_view path, bool folder) {
    // An empty folder stands for the root itself; an empty file path is refused.
    if ((folder && path.empty()) || Resources::IsSafePath(path)) return true;
    Log::Error("[Resources] refused path \"" + Printable(path) + "\"");
    return false;
}

// Loaders for the type itself, else for its nearest registered base that has any.
std::vector<const LoaderEntry*> LoadersFor(std::type_index type) {
    std::vector<const LoaderEntry*> out;
    auto collect = [&](std::type_index t) {
        for (const LoaderEntry& l : S().loaders)
            if (l.type == t) out.push_back(&l);
    };
    // Loaders of the exact type hide those of its bases. An unregistered type has no known bases,
    // so only its own loaders count.
    collect(type);
    if (!out.empty()) return out;
    const ClassInfo* info = Registry::Find(type);
    for (const ClassInfo* c = info ? info->base : nullptr; c && out.empty(); c = c->base)
        collect(c->type);
    return out;
}

bool Inside(const fs::path& file, const fs::path& root) {
    std::error_code ec;
    fs::path real = fs::canonical(file, ec);
    if (ec) return false;
    fs::path top = fs::canonical(root, ec);
    if (ec) return false;
    // Compares whole path components after links are resolved: /data/store2 is not inside
    // /data/store, though its text starts the same.
    auto [r, f] = std::mismatch(top.begin(), top.end(), real.begin(), real.end());
    return r == top.end();
}

// The first file that one of the loaders reads; refused when it resolves outside the store.
bool Find(std::string_view path, const std::vector<const LoaderEntry*>& loaders, Found& found) {
    // Root order outranks loader order, which outranks extension order, so a file in the first
    // root wins over a preferred extension in the second. A file that leaves its root ends the
    // whole search; later roots are not tried.
    for (const fs::path& root : S().roots) {
        for (const LoaderEntry* l : loaders) {
            for (const std::string& ext : l->extensions) {
                fs::path file = root / (std::string(path) + ext);
                std::error_code ec;
                if (!fs::is_regular_file(file, ec)) continue;
                if (!Inside(file, root)) {
                    Log::Error("[Resources] refused path \"" + Printable(path) + "\": it leaves the store");
                    return false;
                }
                found.loader = l;
                found.file = {std::string(path), ext, file};
                return true;
            }
        }
    }
    return false;
}

std::string TypeName(std::type_index type) {
    const ClassInfo* info = Registry::Find(type);
    return info ? info->name : type.name();
}

} // namespace

bool Resources::File::ReadText(std::string& text) const {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("[Resources] cannot read " + Label());
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Only the input stream is tested: inserting an empty file sets the fail bit on the buffer,
    // yet an empty file is a good read. The caller's text changes only on success.
    if (in.bad()) {
        Log::Error("[Resources] cannot read " + Label());
        return false;
    }
    text = std::move(buffer).str();
    return true;
}

void Resources::AddLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    S().loaders.push_back({type, std::move(extensions), std::move(loader)});
}

void Resources::SetRoot(fs::path root) {
    S().roots = {std::move(root)};
    // Cache keys do not name the root, so old entries would answer for the new one. Resources
    // already handed out live on through their shared pointers.
    UnloadAll();
}

void Resources::ResetRoot() {
    S().roots = DefaultRoots();
    UnloadAll();
}

const fs::path& Resources::Root() { return S().roots.front(); }
const std::vector<fs::path>& Resources::Roots() { return S().roots; }

void Resources::UnloadAll() {
    S().cache.clear();
    S().failed.clear();
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    // The explicit length keeps the NUL in the set; a plain literal would end before it.
    if (path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
    size_t start = 0;
    // The <= lets a trailing slash be caught: for "Maps/", start reaches 5, the size, and the
    // empty last segment is refused.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// Runs no loader, so a true answer does not promise that LoadAs succeeds.
bool Resources::Exists(std::string_view path, std::type_index type) {
    if (!Checked(path, false)) return false;
    Found found;
    return Find(path, LoadersFor(type), found);
}

std::shared_ptr<const Resource> Resources::LoadAs(std::string_view path, std::type_index type, bool quiet) {
    if (!Checked(path, false)) return nullptr;
    auto loaders = LoadersFor(type);
    if (loaders.empty()) {
        Log::Error("[Resources] no loader reads " + TypeName(type));
        return nullptr;
    }
    Found found;
    if (!Find(path, loaders, found)) return nullptr;

    // Keyed by the loader's type, not the type asked for. The file search comes first even for
    // cached resources, so a path whose file has gone gives null.
    auto key = std::make_pair(found.loader->type, std::string(path));
    std::shared_ptr<const Resource> resource;
    if (auto it = S().cache.find(key); it != S().cache.end()) {
        resource = it->second;
    } else {
        // A file that did not load is not read again until it is edited: its loader said why
        // once, and every later use gets the same empty answer.
        std::error_code ec;
        const fs::file_time_type written = fs::last_write_time(found.file.file, ec);
        if (auto failed = S().failed.find(key);
            !ec && failed != S().failed.end() && failed->second == written)
            return nullptr;
        std::shared_ptr<Resource> made = found.loader->load(found.file);
        if (!made) {
            // Without a write time an edit could not be noticed, so the failure is not remembered
            // and the next call tries again.
            if (!ec) S().failed[key] = written;
            return nullptr;
        }
        S().failed.erase(key);
        made->_path = std::string(path);
        resource = made;
        S().cache[key] = resource;
    }
    // A loader for a base class may have made a sibling of the type asked for.
    if (found.loader->type != type) {
        // A mismatch refuses only this request; the resource stays cached for callers who ask for
        // its real type or a base of it.
        const ClassInfo* want = Registry::Find(type);
        const ClassInfo* got = Registry::Find(typeid(*resource));
        if (!want || !got || !got->IsA(want)) {
            if (!quiet)
                Log::Error("[Resources] " + found.file.Label() + " is " +
                           (got ? "a " + got->name : "unregistered") + ", not a " + TypeName(type));
            return nullptr;
        }
    }
    return resource;
}

std::vector<std::shared_ptr<const Resource>> Resources::LoadAllAs(std::string_view folder,
                                                                  std::type_index type) {
    std::vector<std::shared_ptr<const Resource>> out;
    if (!Checked(folder, true)) return out;
    std::set<std::string> extensions;
    for (const LoaderEntry* l : LoadersFor(type))
        extensions.insert(l->extensions.begin(), l->extensions.end());

    // A name found in several roots or with several extensions is kept once, and LoadAs picks the
    // winning file. Sorting makes the result independent of directory order.
    std::set<std::string> names; // sorted, one per stem
    for (const fs::path& root : S().roots) {
        std::error_code ec;
        fs::path dir = root / std::string(folder);
        // A root without this folder sets ec, which skips the loop and moves on to the next root.
        // Subfolders are not entered.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            fs::path p = it->path();
            if (extensions.contains(p.extension().string())) names.insert(p.stem().string());
        }
    }
    for (const std::string& name : names) {
        std::string path = folder.empty() ? name : std::string(folder) + "/" + name;
        if (!IsSafePath(path)) continue;
        // Quiet, because a folder may mix classes that share a loader; those of another class are
        // left out without an error.
        if (auto r = LoadAs(path, type, true)) out.push_back(std::move(r));
    }
    return out;
}

} // namespace engine
