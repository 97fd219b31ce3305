#pragma once
// An event list that level data can fill: persistent calls (target, method, constant
// argument) set from templates, and run-time listeners added by code. The two are kept
// apart: clearing the listeners never touches the persistent calls. In data:
//   "onOpen": [{"target": "#Gate:Door", "method": "Open"}, {"target": "#Lamp", "method": "SetActive", "arg":
//   true}]
#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/PersistentCall.h"

#include <functional>
#include <vector>

namespace engine {

class CallList {
public:
    void AddPersistent(PersistentCall call);
    void ClearPersistent() { _persistent.clear(); }
    const std::vector<PersistentCall>& Persistent() const { return _persistent; }

    ListenerId AddListener(std::function<void()> listener) {
        return _listeners.Subscribe(std::move(listener));
    }
    // Skipped once `owner` is destroyed.
    ListenerId AddListener(const Object* owner, std::function<void()> listener) {
        return _listeners.Subscribe(owner, std::move(listener));
    }
    void RemoveListener(ListenerId id) { _listeners.Unsubscribe(id); }
    void RemoveAllListeners() { _listeners.Clear(); }
    size_t ListenerCount() const { return _listeners.Count(); }

    // The persistent calls through the registry (those on destroyed targets are skipped),
    // then the run-time listeners.
    void Invoke();

    // Field codec: an array of {"target", "method", "arg"}; copying rebinds the targets
    // and leaves the copy's run-time listeners alone.
    static bool Read(const Json& value, CallList& out, ReadContext& context);
    static Json Write(const CallList& value, WriteContext& context);
    static void Copy(CallList& out, const CallList& source, const CloneMap& map);

private:
    std::vector<PersistentCall> _persistent;
    Event<> _listeners;
};

template <> struct FieldCodec<CallList> {
    static bool Read(const Json& value, CallList& out, ReadContext& context) {
        return CallList::Read(value, out, context);
    }
    static Json Write(const CallList& value, WriteContext& context) {
        return CallList::Write(value, context);
    }
    static void Copy(CallList& out, const CallList& source, const CloneMap& map) {
        CallList::Copy(out, source, map);
    }
};

} // namespace engine
