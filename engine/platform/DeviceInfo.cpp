#include "engine/platform/DeviceInfo.h"

#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"

#include <fstream>
#include <unistd.h>
#include <uuid/uuid.h>

namespace engine {

namespace {

std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

std::string MachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
        if (std::string id = ReadFirstLine(path); !id.empty()) return id;
    // Some containers have no machine id; the host name is the most stable thing left.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) {
        Log::Warning("[Device] no machine id; the device id is derived from the host name");
        return host;
    }
    Log::Error("[Device] no machine id and no host name; the device id is empty");
    return {};
}

} // namespace

std::string DeviceInfo::DeriveId(std::string_view machineId, std::string_view applicationId) {
    if (machineId.empty()) return {};
    const uuid_t* dns = uuid_get_template("dns");
    if (!dns) return {};
    uuid_t appSpace;
    uuid_t id;
    uuid_generate_sha1(appSpace, *dns, applicationId.data(), applicationId.size());
    uuid_generate_sha1(id, appSpace, machineId.data(), machineId.size());
    char text[37];
    uuid_unparse_lower(id, text);
    return text;
}

const std::string& DeviceInfo::UniqueId() {
    static const std::string id = DeriveId(MachineId(), AppInfo::IDENTIFIER);
    return id;
}

} // namespace engine
