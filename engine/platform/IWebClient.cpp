/*
 * Selects the web client in use and ties it to the frame loop through two static hooks, one
 * polling it in the events phase and one flushing it at reset.
 */
#include "engine/platform/IWebClient.h"

#include "engine/core/Runtime.h"
#include "engine/platform/CurlWebClient.h"

namespace engine {

namespace {

IWebClient* sCurrent = nullptr;
// Lets the hooks see whether the desktop client exists without constructing it.
bool sDesktopMade = false;

CurlWebClient& Desktop() {
    static CurlWebClient client;
    sDesktopMade = true;
    return client;
}

// The client in use, without making the desktop one for a program that never sends.
IWebClient* InUse() { return sCurrent ? sCurrent : sDesktopMade ? &Desktop() : nullptr; }

const int pollHook = Runtime::AddHook(FramePhase::Events, [] {
    if (IWebClient* client = InUse()) client->Poll();
});
const int quitHook = Runtime::AddHook(FramePhase::Reset, [] {
    if (IWebClient* client = InUse()) client->Flush(IWebClient::QUIT_FLUSH_SECONDS);
});

} // namespace

IWebClient& IWebClient::Current() { return sCurrent ? *sCurrent : Desktop(); }

void IWebClient::SetCurrent(IWebClient* client) { sCurrent = client; }

// The null test matters while no client is set, as null would otherwise equal sCurrent.
bool IWebClient::IsCurrent(const IWebClient* client) { return client && client == sCurrent; }

} // namespace engine
