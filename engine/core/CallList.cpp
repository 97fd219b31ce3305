/*
 * Reads, writes, clones and fires the persistent calls of an event list. Reading goes target,
 * method, argument, in that order: the method is looked up on the target's class, and its ArgKind
 * decides how the argument is parsed. An object argument is held twice: the pointer in the
 * argument variant marks its kind, while objectArgument is what calling, writing and copying read.
 * Run-time listeners take part in Invoke but not in reading, writing or copying.
 */
#include "engine/core/CallList.h"

namespace engine {

namespace {

bool AnyObject(const Object*) { return true; }

// Stores the alternative that matches kind in call.argument. call.method must already be set, as
// the error text uses it. A missing "arg" arrives here as JSON null, which None and Object accept
// and Int, Float, String and Bool refuse.
bool ReadArgument(const Json& value, ArgKind kind, PersistentCall& call, ReadContext& context) {
    switch (kind) {
    case ArgKind::None:
        if (!value.is_null()) return context.Fail(call.method + " takes no argument");
        call.argument = {};
        return true;
    case ArgKind::Int: {
        int v = 0;
        if (!FieldCodec<int>::Read(value, v, context)) return false;
        call.argument = v;
        return true;
    }
    case ArgKind::Float: {
        float v = 0;
        if (!FieldCodec<float>::Read(value, v, context)) return false;
        call.argument = v;
        return true;
    }
    case ArgKind::String: {
        std::string v;
        if (!FieldCodec<std::string>::Read(value, v, context)) return false;
        call.argument = std::move(v);
        return true;
    }
    case ArgKind::Bool: {
        bool v = false;
        if (!FieldCodec<bool>::Read(value, v, context)) return false;
        call.argument = v;
        return true;
    }
    case ArgKind::Object: {
        if (value.is_null()) {
            // The cast selects the Object* alternative, so a null object argument stays distinct
            // from having no argument.
            call.argument = static_cast<Object*>(nullptr);
            call.objectArgument = nullptr;
            return true;
        }
        if (!value.is_string()) return context.Fail("expected a reference or null");
        Object* target = context.ResolveObject(value.get_ref<const std::string&>(), &AnyObject);
        if (!target) return false;
        call.argument = target;
        call.objectArgument = target;
        return true;
    }
    }
    return false;
}

Json WriteArgument(const PersistentCall& call, WriteContext& context) {
    // The cases are positions of the alternatives in the argument variant. If those are reordered
    // without changing the cases, std::get throws std::bad_variant_access.
    switch (call.argument.index()) {
    case 1:
        return std::get<int>(call.argument);
    case 2:
        return JsonFloat(std::get<float>(call.argument));
    case 3:
        return std::get<std::string>(call.argument);
    case 4:
        return std::get<bool>(call.argument);
    case 5:
        return context.Reference(call.objectArgument.Get());
    default:
        return nullptr;
    }
}

} // namespace

void CallList::AddPersistent(PersistentCall call) {
    // A caller need only put the pointer in argument; objectArgument is derived here because
    // Invoke, Write and Copy read that one.
    if (auto* object = std::get_if<Object*>(&call.argument)) call.objectArgument = *object;
    _persistent.push_back(std::move(call));
}

void CallList::Invoke() {
    auto calls = _persistent; // a call may change the list
    for (auto& call : calls) {
        Object* target = call.target.Get();
        if (!target) continue;
        // The raw pointer in the variant may outlive its object, so the argument is rebuilt from
        // objectArgument at the time of the call.
        if (std::holds_alternative<Object*>(call.argument))
            Registry::Call(target, call.method, MethodArg(call.objectArgument.Get()));
        else
            Registry::Call(target, call.method, call.argument);
    }
    _listeners.Raise();
}

bool CallList::Read(const Json& value, CallList& out, ReadContext& context) {
    if (!value.is_array()) return context.Fail("expected an array of calls");
    // Calls gather in a local list that replaces the old one only when each entry was read without
    // error. With a bad second entry out of three, the third is still checked for errors, but out
    // keeps its previous calls.
    std::vector<PersistentCall> calls;
    bool ok = true;
    for (size_t i = 0; i < value.size(); ++i) {
        ReadContext::Scope item(context, i);
        const Json& entry = value[i];
        if (!entry.is_object()) {
            ok = context.Fail("expected {\"target\": ..., \"method\": ..., \"arg\": ...}");
            continue;
        }
        for (auto& [key, v] : entry.items()) {
            if (key == "target" || key == "method" || key == "arg") continue;
            ReadContext::Scope scope(context, key);
            // The entry is not skipped: its target, method and argument are still checked, though
            // the list as a whole is now refused.
            ok = context.Fail("unknown key");
        }
        PersistentCall call;
        {
            ReadContext::Scope scope(context, "target");
            auto target = entry.find("target");
            if (target == entry.end() || !target->is_string()) {
                ok = context.Fail("expected a reference");
                continue;
            }
            call.target = context.ResolveObject(target->get_ref<const std::string&>(), &AnyObject);
            if (!call.target) {
                ok = false;
                continue;
            }
        }
        const MethodInfo* method = nullptr;
        {
            ReadContext::Scope scope(context, "method");
            auto name = entry.find("method");
            if (name == entry.end() || !name->is_string()) {
                ok = context.Fail("expected a method name");
                continue;
            }
            call.method = name->get<std::string>();
            const ClassInfo* info = Registry::Of(*call.target.Get());
            method = info ? info->FindMethod(call.method) : nullptr;
            if (!method) {
                ok = context.Fail((info ? info->name : std::string("the target")) + " has no method " +
                                  call.method);
                continue;
            }
        }
        ReadContext::Scope scope(context, "arg");
        auto arg = entry.find("arg");
        if (!ReadArgument(arg == entry.end() ? Json() : *arg, method->arg, call, context)) {
            ok = false;
            continue;
        }
        calls.push_back(std::move(call));
    }
    if (ok) out._persistent = std::move(calls);
    return ok;
}

Json CallList::Write(const CallList& value, WriteContext& context) {
    Json out = Json::array();
    for (const PersistentCall& call : value._persistent) {
        Json entry = {{"target", context.Reference(call.target.Get())}, {"method", call.method}};
        // Index 0 is the empty argument, so "arg" is left out; on reading, the missing key becomes
        // null, which a method without an argument accepts.
        if (call.argument.index() != 0) entry["arg"] = WriteArgument(call, context);
        out.push_back(std::move(entry));
    }
    return out;
}

void CallList::Copy(CallList& out, const CallList& source, const CloneMap& map) {
    out._persistent.clear();
    for (const PersistentCall& call : source._persistent) {
        PersistentCall copy = call;
        copy.target = map.Remap(call.target.Get());
        // The copied variant still holds the source's pointer, so both it and objectArgument are
        // replaced. A null argument remaps to null and stays an object argument.
        if (std::holds_alternative<Object*>(call.argument)) {
            copy.objectArgument = map.Remap(call.objectArgument.Get());
            copy.argument = copy.objectArgument.Get();
        }
        out._persistent.push_back(std::move(copy));
    }
}

} // namespace engine
