/*
 * Describes the Linux machine, its language and a stable device id from system files, system calls
 * and environment variables. The system's description and the id are gathered on first need and
 * kept for the life of the process, while the locale variables are read again at each Language
 * call. Overrides for the description and the locale win over the system's answers until they are
 * set back to nullopt; the id has none.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <uuid/uuid.h>

namespace engine {

namespace {

// A file that is missing or unreadable gives an empty string, which the callers take as "not
// available" and answer with their next fallback.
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
    // The buffer is zeroed and one byte is held back, so a host name cut to fit still ends in a
    // zero.
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) {
        Log::Warning("[Device] no machine id; the device id is derived from the host name");
        return host;
    }
    Log::Error("[Device] no machine id and no host name; the device id is empty");
    return {};
}

// The value of the first "name : value" line of /proc/cpuinfo with that name.
std::string CpuInfo(std::string_view name) {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
        // This only tests how the line starts, so asking for "model" would accept a "model name"
        // line too. A line "cpu MHz : 2400.000" yields "2400.000".
        if (line.rfind(name, 0) != 0) continue;
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        auto start = line.find_first_not_of(" \t", colon + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

std::string OsReleaseName() {
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        // 12 is the length of "PRETTY_NAME=". One surrounding pair of double quotes is then
        // removed; escapes inside the value stay as they are.
        std::string value = line.substr(12);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

DeviceDescription SystemDescription() {
    DeviceDescription d;
    utsname names{};
    const bool haveNames = uname(&names) == 0;
    const std::string machine = haveNames ? names.machine : "";

    std::string vendor = ReadFirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    std::string product = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    // Without a product name the model is built from the architecture, as in "Desktop x86_64";
    // without a vendor the product stands alone.
    d.model = product.empty() ? "Desktop " + machine : vendor.empty() ? product : vendor + " " + product;

    std::string release = OsReleaseName();
    std::string kernel = haveNames ? std::string(names.sysname) + " " + names.release : "";
    d.operatingSystem = release.empty() ? kernel : kernel.empty() ? release : release + " (" + kernel + ")";

    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 for an unknown value, and memoryMb then keeps its default. The product is
    // widened before multiplying so it cannot overflow a 32-bit long: 4194304 pages of 4096 bytes
    // make 16384 MB.
    if (pages > 0 && pageSize > 0)
        d.memoryMb = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    d.processorCount = static_cast<int>(std::thread::hardware_concurrency());

    std::string maxKhz = ReadFirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    // cpufreq reports the maximum in kHz, so 3600000 becomes 3600 MHz. Where that file is absent,
    // the clock in /proc/cpuinfo is used, which may be the current speed instead of the maximum.
    if (long khz = maxKhz.empty() ? 0 : std::strtol(maxKhz.c_str(), nullptr, 10); khz > 0) {
        d.processorFrequencyMhz = static_cast<int>(khz / 1000);
    } else if (std::string mhz = CpuInfo("cpu MHz"); !mhz.empty()) {
        d.processorFrequencyMhz = static_cast<int>(std::lround(std::strtod(mhz.c_str(), nullptr)));
    }
    d.processorType = CpuInfo("model name");
    // Some architectures list no "model name" in /proc/cpuinfo; the machine name from uname then
    // stands in.
    if (d.processorType.empty()) d.processorType = machine;
    return d;
}

std::optional<DeviceDescription> sDescriptionOverride;

std::optional<std::string> sLocaleOverride;

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// ISO 639 codes, with the older ones (iw, in) that some systems still report.
constexpr std::pair<std::string_view, SystemLanguage> LANGUAGES[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hi", SystemLanguage::Hindi},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
};

// The variables are tried in POSIX order of precedence, and one that is set but empty counts as
// unset. With none of them the result is empty, which LanguageFromLocale turns into Unknown.
std::string CurrentLocale() {
    if (sLocaleOverride) return *sLocaleOverride;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

} // namespace

// Splits off the language code, then uses the territory or script only to tell the two Chinese
// scripts apart. "zh_TW.UTF-8" gives "zh" and "tw", hence ChineseTraditional; "pt_BR" is simply
// Portuguese; "C" matches no code and gives Unknown.
SystemLanguage DeviceInfo::LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or the tag form with hyphens.
    size_t end = locale.find_first_of("_-.@");
    std::string language = Lower(locale.substr(0, end));
    std::string rest; // territory or script
    // A codeset or modifier is no territory, so "zh.UTF-8" leaves rest empty and stays plain
    // Chinese.
    if (end != std::string_view::npos && (locale[end] == '_' || locale[end] == '-')) {
        rest = Lower(locale.substr(end + 1));
        rest = rest.substr(0, rest.find_first_of(".@"));
    }
    for (const auto& [code, value] : LANGUAGES) {
        if (code != language) continue;
        if (value != SystemLanguage::Chinese || rest.empty()) return value;
        // Only the start is compared, so a script decides before any territory after it: "hant-hk"
        // is traditional and "hans-tw" simplified.
        if (rest.starts_with("hant") || rest.starts_with("tw") || rest.starts_with("hk") ||
            rest.starts_with("mo"))
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage DeviceInfo::Language() { return LanguageFromLocale(CurrentLocale()); }

void DeviceInfo::OverrideLocale(std::optional<std::string> locale) { sLocaleOverride = std::move(locale); }

// Makes a name-based UUID in two steps: the application id gets its own namespace under the DNS
// one, and the machine id is hashed within that. The same pair gives the same id on each run,
// another application gets a different one, and changing the application identifier changes the id
// of each device. An empty machine id returns empty, so that machines without one do not share an
// id.
std::string DeviceInfo::DeriveId(std::string_view machineId, std::string_view applicationId) {
    if (machineId.empty()) return {};
    const uuid_t* dns = uuid_get_template("dns");
    if (!dns) return {};
    uuid_t appSpace;
    uuid_t id;
    uuid_generate_sha1(appSpace, *dns, applicationId.data(), applicationId.size());
    uuid_generate_sha1(id, appSpace, machineId.data(), machineId.size());
    // 36 characters of UUID text and the closing zero.
    char text[37];
    uuid_unparse_lower(id, text);
    return text;
}

const std::string& DeviceInfo::UniqueId() {
    static const std::string id = DeriveId(MachineId(), AppInfo::IDENTIFIER);
    return id;
}

DeviceDescription DeviceInfo::Describe() {
    // Tested before the static below, so a description set in time spares reading the system at
    // all.
    if (sDescriptionOverride) return *sDescriptionOverride;
    static const DeviceDescription system = SystemDescription();
    return system;
}

void DeviceInfo::OverrideDescription(std::optional<DeviceDescription> description) {
    sDescriptionOverride = std::move(description);
}

} // namespace engine
