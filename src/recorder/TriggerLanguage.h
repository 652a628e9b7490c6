#pragma once
// The show recorder's command language, carried in ArtTrigger key, sub-key
// and text. Shows are numbered 1-255; number 0 is the master script.
// Standard library only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeph::recorder {

inline constexpr int kMaxTextChars = 511;  // the data field holds 512 bytes with its zero

struct TriggerCommand {
    int key;
    int subKey;
    std::string text;
    bool operator==(const TriggerCommand&) const = default;
};

namespace command {
// A show number travels as one byte.
constexpr int showByte(int show) { return ((show % 256) + 256) % 256; }

TriggerCommand selectShow(int show);
TriggerCommand play();
TriggerCommand record();
TriggerCommand stop();
TriggerCommand readScriptOrFollowOn(int show);
TriggerCommand readDescription(int show);
TriggerCommand readSize(int show);
TriggerCommand writeMasterScript(std::string_view script);
// "show%03u" with the follow-on show, or "DELETE" when it is below 1.
TriggerCommand writeFollowOn(int show, int followOn);
TriggerCommand writeDescription(int show, std::string_view description);
TriggerCommand deleteShow(int show);
TriggerCommand deleteMasterScript();
TriggerCommand readFreeSpace();
TriggerCommand readVolume();
TriggerCommand readClock();
TriggerCommand ntpUpdate();
}  // namespace command

// The first maxChars UTF-8 characters of text.
std::string firstCharacters(std::string_view text, std::size_t maxChars);

// Optional sign and leading decimal digits; 0 when there are none; saturates.
std::int64_t leadingNumber(std::string_view text);

// "%4.0f bytes" up to 1024 bytes, else "%4.2f <unit>" in steps of 1024.
std::string SizeSuffix(std::int64_t bytes);

// What one received trigger changes in the recorder controls (both copies).
struct TriggerReply {
    std::optional<std::string> clock;
    std::optional<std::string> freeSpace;
    std::optional<std::string> volume;
    std::optional<std::string> showDescription;
    std::optional<std::string> masterScript;
    std::optional<std::string> captureFileSize;
    std::optional<int> nextShowIndex;
    std::optional<int> enableDisableControls;  // the flag to switch the editors with

    bool changesNothing() const;
    bool operator==(const TriggerReply&) const = default;
};

TriggerReply decodeTriggerReply(int key, int subKey, std::string_view data);

}  // namespace zeph::recorder
