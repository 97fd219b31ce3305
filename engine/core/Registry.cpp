/*
 * Keeps the process-wide tables that map names, types and type_info addresses to class records,
 * and answers lookups and calls by name from them. Entry makes an unnamed record for a type and
 * Add names it, so a class and its base may register in either order; lookups by type report a
 * record only once it has a name. Member lookups walk the chain of base links. No lock guards the
 * tables, and even a lookup may write the address cache, so calls must not overlap between
 * threads.
 */
#include "engine/core/Registry.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <unordered_map>

namespace engine {

namespace {

// `all` owns the class records and the maps borrow them. Each record sits behind its own
// unique_ptr, so its address holds while the vector grows; builders and base links keep that
// address.
struct Tables {
    std::vector<std::unique_ptr<ClassInfo>> all;
    std::map<std::string, ClassInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, ClassInfo*> byType;
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums;
    // Answers of Find by type_info address; emptied whenever byType changes.
    std::unordered_map<const std::type_info*, const ClassInfo*> byAddress;
};

// Built on first use, so registrations in static initialisers find the tables ready whatever order
// those run in.
Tables& TheTables() {
    static Tables tables;
    return tables;
}

// The case numbers are positions in the MethodArg variant, so reordering its alternatives means
// changing them here.
ArgKind KindOf(const MethodArg& arg) {
    switch (arg.index()) {
    case 1: return ArgKind::Int;
    case 2: return ArgKind::Float;
    case 3: return ArgKind::String;
    case 4: return ArgKind::Bool;
    case 5: return ArgKind::Object;
    default: return ArgKind::None;
    }
}

} // namespace

const MethodInfo* ClassInfo::FindMethod(std::string_view method) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        auto it = c->methods.find(method);
        if (it != c->methods.end()) return &it->second;
    }
    return nullptr;
}

bool ClassInfo::IsA(const ClassInfo* other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == other) return true;
    return false;
}

const FieldInfo* ClassInfo::FindField(std::string_view field, void*& self) const {
    // p steps to each base subobject, whose address can differ under multiple inheritance. The
    // caller's pointer changes only on a hit.
    void* p = self;
    for (const ClassInfo* c = this; c; c = c->base) {
        for (const FieldInfo& f : c->fields) {
            if (f.name == field) {
                self = p;
                return &f;
            }
        }
        if (c->base && c->toBase) p = c->toBase(p);
    }
    return nullptr;
}

void ClassInfo::ForEachField(void* self, const std::function<void(const FieldInfo&, void*)>& visit) const {
    if (base && toBase) base->ForEachField(toBase(self), visit);
    for (const FieldInfo& f : fields) visit(f, self);
}

ClassInfo& Registry::Entry(std::type_index type) {
    Tables& t = TheTables();
    auto it = t.byType.find(type);
    if (it != t.byType.end()) return *it->second;
    auto info = std::make_unique<ClassInfo>();
    info->type = type;
    ClassInfo* raw = info.get();
    t.all.push_back(std::move(info));
    t.byType[type] = raw;
    // An earlier lookup may have cached null for this type.
    t.byAddress.clear();
    return *raw;
}

ClassInfo& Registry::Add(std::string name, std::type_index type) {
    Tables& t = TheTables();
    auto it = t.byName.find(name);
    if (it != t.byName.end()) {
        // A known name with another type shares the first record, so both types see whatever
        // either registers.
        t.byType[type] = it->second;
        t.byAddress.clear();
        return *it->second;
    }
    ClassInfo& info = Entry(type);
    // A record made through a derived class's Base call is still unnamed here. One that has a name
    // keeps it, and the new name is not entered.
    if (!info.name.empty()) {
        Log::Error("[Registry] " + info.name + " registered again as " + name);
        return info;
    }
    info.name = name;
    t.byName.emplace(std::move(name), &info);
    t.byAddress.clear();
    return info;
}

const ClassInfo* Registry::Find(std::string_view name) {
    Tables& t = TheTables();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

const ClassInfo* Registry::Find(std::type_index type) {
    Tables& t = TheTables();
    auto it = t.byType.find(type);
    return it == t.byType.end() || it->second->name.empty() ? nullptr : it->second;
}

const ClassInfo* Registry::Find(const std::type_info& type) {
    Tables& t = TheTables();
    // Misses are cached too, as null, so naming a class later must clear this map.
    auto it = t.byAddress.find(&type);
    if (it != t.byAddress.end()) return it->second;
    const ClassInfo* info = Find(std::type_index(type));
    t.byAddress.emplace(&type, info);
    return info;
}

EnumInfo& Registry::AddEnum(std::string name, std::type_index type) {
    auto& slot = TheTables().enums[type];
    if (!slot) slot = std::make_unique<EnumInfo>();
    slot->name = std::move(name);
    return *slot;
}

const EnumInfo* Registry::FindEnum(std::type_index type) {
    Tables& t = TheTables();
    auto it = t.enums.find(type);
    return it == t.enums.end() ? nullptr : it->second.get();
}

std::string Registry::ClassNameOf(std::type_index type) {
    if (const ClassInfo* info = Find(type); info && !info->name.empty()) return info->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

int Registry::CreationOrderOf(const Object& object) {
    const ClassInfo* info = Of(object);
    return info ? info->creationOrder : 0;
}

bool Registry::Call(Object* target, std::string_view method, const MethodArg& arg) {
    if (!target) return false;
    const ClassInfo* info = Of(*target);
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) {
        Log::Error("[Registry] " + std::string(info ? info->name : "unregistered class") + " has no method " +
                   std::string(method));
        return false;
    }
    // The stored calls read the argument with std::get, which throws on another alternative, so
    // kinds are matched first. A float method given int 3 receives 3.0f; an int method given a
    // float is refused.
    ArgKind given = KindOf(arg);
    if (given != m->arg) {
        // An int constant may feed a float method: level data writes whole numbers plainly.
        if (m->arg == ArgKind::Float && given == ArgKind::Int) {
            m->call(target, MethodArg(static_cast<float>(std::get<int>(arg))));
            return true;
        }
        Log::Error("[Registry] " + info->name + "." + m->name + " called with the wrong argument");
        return false;
    }
    m->call(target, arg);
    return true;
}

} // namespace engine
