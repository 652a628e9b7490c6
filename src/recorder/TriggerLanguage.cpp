/*
 * Both directions of the show recorder's command language, done as plain string and integer work
 * with no state kept between calls. The builders in namespace command turn a request into a key,
 * sub-key and text. decodeTriggerReply reads the same keys back and sets just the fields that one
 * reply changes. The helpers between them clip outgoing text at character borders and turn reply
 * digits into readable sizes.
 */
#include "TriggerLanguage.h"

#include <cstdio>
#include <limits>

namespace zeph::recorder {

namespace {

// A letter has meaning only together with its key: 'S' is stop under kTransport but free space
// under kStatus.
constexpr int kPlay = 'G';
constexpr int kRecord = 'R';
constexpr int kStop = 'S';
constexpr int kFreeSpace = 'S';
constexpr int kVolume = 'V';
constexpr int kClock = 'C';
constexpr int kDiskSpaceUnused = 'D';
constexpr int kNtp = 'N';

enum Key : int {
    kTransport = 2,
    kSelect = 3,
    kStatus = 4,
    kShowFile = 5,
    kScriptOrFollowOn = 6,
    kDescription = 7,
};

const std::string_view kDelete = "DELETE";
const std::string_view kDeleteOk = "DELETE OK";
const std::string_view kSize = "SIZE";
const std::string_view kShowPrefix = "show";

constexpr int kHighestShow = 255;

}  // namespace

namespace command {

// Show numbers pass through showByte here and below, so 256 would wrap to 0, the master script's
// number.
TriggerCommand selectShow(int show) { return {kSelect, showByte(show), {}}; }
TriggerCommand play() { return {kTransport, kPlay, {}}; }
TriggerCommand record() { return {kTransport, kRecord, {}}; }
TriggerCommand stop() { return {kTransport, kStop, {}}; }
TriggerCommand readScriptOrFollowOn(int show) { return {kScriptOrFollowOn, showByte(show), {}}; }
TriggerCommand readDescription(int show) { return {kDescription, showByte(show), {}}; }
TriggerCommand readSize(int show) { return {kShowFile, showByte(show), std::string(kSize)}; }

// An empty script gives the same command as readScriptOrFollowOn(0), a read; clearing the script
// takes deleteMasterScript.
TriggerCommand writeMasterScript(std::string_view script) {
    return {kScriptOrFollowOn, 0, firstCharacters(script, kMaxTextChars)};
}

TriggerCommand writeFollowOn(int show, int followOn) {
    if (followOn < 1) return {kScriptOrFollowOn, showByte(show), std::string(kDelete)};
    char text[16];
    // Follow-on 7 becomes "show007". Sixteen bytes hold the prefix, up to ten digits and the
    // closing zero.
    std::snprintf(text, sizeof text, "show%03u", static_cast<unsigned>(followOn));
    return {kScriptOrFollowOn, showByte(show), text};
}

TriggerCommand writeDescription(int show, std::string_view description) {
    return {kDescription, showByte(show), firstCharacters(description, kMaxTextChars)};
}

// Same key and sub-key as readSize; the text alone separates a delete from a size query.
TriggerCommand deleteShow(int show) { return {kShowFile, showByte(show), std::string(kDelete)}; }
TriggerCommand deleteMasterScript() { return {kScriptOrFollowOn, 0, std::string(kDelete)}; }
TriggerCommand readFreeSpace() { return {kStatus, kFreeSpace, {}}; }
TriggerCommand readVolume() { return {kStatus, kVolume, {}}; }
TriggerCommand readClock() { return {kStatus, kClock, {}}; }
TriggerCommand ntpUpdate() { return {kStatus, kNtp, {}}; }

}  // namespace command

std::string firstCharacters(std::string_view text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that is not a continuation byte.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // Cutting where the next character starts keeps multi-byte characters whole: "aéb"
            // with a limit of 2 returns three bytes, "aé".
            if (chars == maxChars) return std::string(text.substr(0, i));
            ++chars;
        }
    }
    return std::string(text);
}

std::int64_t leadingNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Tested before multiplying, so value * 10 + digit cannot overflow. Too many digits yield
        // the largest value with the sign kept.
        if (value > (kMax - digit) / 10) return negative ? -kMax : kMax;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

std::string SizeSuffix(std::int64_t bytes) {
    static constexpr const char* kUnits[] = {"bytes", "KB", "MB", "GB", "TB",
                                             "PB",    "EB", "ZB", "YB"};
    double v = static_cast<double>(bytes);
    std::size_t u = 0;
    if (bytes >= 1025) {
        // The limit is strictly above 1024, so 1536 gives "1.50 KB" while 1048576 stops after one
        // division as "1024.00 KB". The unit index stops at the last table entry.
        do {
            v /= 1024;
            ++u;
        } while (v > 1024 && u + 1 < std::size(kUnits));
    }
    char text[64];
    std::snprintf(text, sizeof text, u == 0 ? "%4.0f %s" : "%4.2f %s", v, kUnits[u]);
    return text;
}

// A field set to an empty string still counts as a change, because it clears what is displayed;
// only unset fields mean no change.
bool TriggerReply::changesNothing() const { return *this == TriggerReply{}; }

TriggerReply decodeTriggerReply(int key, int subKey, std::string_view data) {
    TriggerReply r;
    switch (key) {
    case kStatus:
        if (subKey == kClock) {
            r.clock = std::string(data);
        } else if (subKey == kDiskSpaceUnused) {
            // not shown
        } else if (subKey == kFreeSpace) {
            r.freeSpace = SizeSuffix(leadingNumber(data));
        } else if (subKey == kVolume) {
            r.volume = std::string(data);
        }
        break;
    case kShowFile:
        // A deleted show has no description, follow-on or size left, so the reply resets these
        // fields at once instead of waiting for new reads.
        if (data.starts_with(kDeleteOk)) {
            r.showDescription = "";
            r.masterScript = "";
            r.nextShowIndex = 0;
            r.captureFileSize = SizeSuffix(0);
        } else if (data.starts_with(kSize)) {
            r.captureFileSize = SizeSuffix(leadingNumber(data.substr(kSize.size())));
        }
        break;
    case kScriptOrFollowOn:
        // No text means nothing is stored under this number. A show then gets follow-on 0, none,
        // while for number 0 the master script field stays unset.
        if (data.empty()) {
            if (subKey != 0) r.nextShowIndex = 0;
            r.enableDisableControls = subKey != 0 ? 1 : 0;
            break;
        }
        // The flag carries the sub-key itself, so show 12 sets 12; zero against non-zero is what
        // tells master script from show.
        r.enableDisableControls = subKey;
        if (subKey == 0) {
            // Number 0 has no follow-on show: its text is the master script,
            // also when the script itself begins with "show".
            r.masterScript = std::string(data);
            r.captureFileSize = "";
        } else if (data.starts_with(kShowPrefix)) {
            // Three digits follow; a number beyond the last show selects nothing.
            const std::int64_t n = leadingNumber(data.substr(kShowPrefix.size(), 3));
            // "show012" selects 12, while "show999" leaves the index unset and so the current
            // choice unchanged.
            if (n >= 0 && n <= kHighestShow) r.nextShowIndex = static_cast<int>(n);
        }
        break;
    case kDescription:
        if (!data.empty()) r.showDescription = std::string(data);
        break;
    default:
        break;
    }
    return r;
}

}  // namespace zeph::recorder
