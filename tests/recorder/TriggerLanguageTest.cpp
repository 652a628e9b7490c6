/*
 * Checks the pure text side of the recorder protocol, without a window or network. Commands are
 * built as key, subKey and text and compared with literal triples, while replies are decoded into
 * a TriggerReply of optional fields. An unset field means the reply says nothing about that
 * control, whereas an empty string or 0 is a value to show, so the tables compare whole replies.
 * Size formatting, text cutting and number parsing are tested on their own because commands and
 * replies build on them.
 */
#include <gtest/gtest.h>

#include "recorder/TriggerLanguage.h"

using namespace zeph::recorder;

namespace zeph::recorder {
// Lies in the namespace of TriggerReply because gtest finds PrintTo by argument-dependent lookup.
// Unset fields are left out, so a failure shows just what was decoded.
void PrintTo(const TriggerReply& r, std::ostream* os) {
    const auto text = [os](const char* name, const std::optional<std::string>& v) {
        if (v) *os << name << "=\"" << *v << "\" ";
    };
    text("clock", r.clock);
    text("freeSpace", r.freeSpace);
    text("volume", r.volume);
    text("showDescription", r.showDescription);
    text("masterScript", r.masterScript);
    text("captureFileSize", r.captureFileSize);
    if (r.nextShowIndex) *os << "nextShowIndex=" << *r.nextShowIndex << " ";
    if (r.enableDisableControls) *os << "enableDisableControls=" << *r.enableDisableControls;
}
void PrintTo(const TriggerCommand& c, std::ostream* os) {
    *os << c.key << "/" << c.subKey << " \"" << c.text << "\"";
}
}  // namespace zeph::recorder

TEST(SizeSuffix, ScalesBy1024FromAbove1024Bytes) {
    // A value moves to the next unit only when it exceeds 1024: 1024 stays in bytes and 1025
    // becomes 1.00 KB, just as 1048576 is still 1024.00 KB and one more byte gives 1.00 MB. Byte
    // counts are padded to four places, sign included.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "   0 bytes"},       {1024, "1024 bytes"},     {1025, "1.00 KB"},
        {1536, "1.50 KB"},       {1048576, "1024.00 KB"},  {1048577, "1.00 MB"},
        {2048, "2.00 KB"},       {-5, "  -5 bytes"},       {5368709120, "5.00 GB"},
        {INT64_MAX, "8.00 EB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeSuffix(bytes), text) << bytes;
}

TEST(TriggerCommands, EachOperationHasItsKeySubKeyAndText) {
    // Left is the built command, right the expected triple. The subKey is a single byte, so show
    // 256 wraps to 0. A follow-on of 0 turns into DELETE, and other numbers are padded to three
    // digits.
    const std::pair<TriggerCommand, TriggerCommand> cases[] = {
        {command::selectShow(12), {3, 12, ""}},
        {command::selectShow(256), {3, 0, ""}},  // one byte
        {command::play(), {2, 'G', ""}},
        {command::record(), {2, 'R', ""}},
        {command::stop(), {2, 'S', ""}},
        {command::readScriptOrFollowOn(0), {6, 0, ""}},
        {command::readDescription(5), {7, 5, ""}},
        {command::readSize(255), {5, 255, "SIZE"}},
        {command::writeMasterScript("go 1"), {6, 0, "go 1"}},
        {command::writeFollowOn(12, 3), {6, 12, "show003"}},
        {command::writeFollowOn(12, 0), {6, 12, "DELETE"}},
        {command::writeFollowOn(7, 255), {6, 7, "show255"}},
        {command::writeDescription(12, "Finale"), {7, 12, "Finale"}},
        {command::deleteShow(9), {5, 9, "DELETE"}},
        {command::deleteMasterScript(), {6, 0, "DELETE"}},
        {command::readFreeSpace(), {4, 'S', ""}},
        {command::readVolume(), {4, 'V', ""}},
        {command::readClock(), {4, 'C', ""}},
        {command::ntpUpdate(), {4, 'N', ""}},
    };
    for (const auto& [got, want] : cases) {
        EXPECT_EQ(got, want) << want.key << "/" << want.subKey << " " << want.text;
    }
}

TEST(TriggerCommands, TextsAreCutTo511Characters) {
    const std::string script(600, 'x');
    EXPECT_EQ(command::writeMasterScript(script).text, std::string(511, 'x'));
    // At exactly 511 characters nothing is lost, so the limit itself is still allowed.
    EXPECT_EQ(command::writeDescription(1, std::string(511, 'y')).text.size(), 511u);
    // Characters, not bytes: 600 two-byte characters keep 511 of them whole.
    std::string umlauts;
    for (int i = 0; i < 600; ++i) umlauts += "\xC3\xBC";
    // 511 characters of two bytes each make 1022 bytes; a cut by bytes would split a character.
    EXPECT_EQ(command::writeDescription(1, umlauts).text.size(), 1022u);
    // Two characters are four bytes here, one for "a" and three for the euro sign. The literal is
    // split before "b" because b is a hex digit and would be read as part of the \xAC escape.
    EXPECT_EQ(firstCharacters("a\xE2\x82\xAC" "b", 2), "a\xE2\x82\xAC");
}

TEST(TriggerReplies, DecodeAsTheReplyTableSays) {
    struct Case {
        int key, subKey;
        std::string data;
        TriggerReply want;
    };
    // Starts from a reply with nothing set and lets the lambda fill in the expected fields; the
    // rest must stay unset for a case to pass.
    const auto reply = [](auto&& set) {
        TriggerReply r;
        set(r);
        return r;
    };
    // A plain {} as the expected reply means that the message is ignored, as for unknown keys and
    // subKeys, ERROR and an empty description.
    const Case cases[] = {
        {4, 'C', "Mon 12:00:01", reply([](auto& r) { r.clock = "Mon 12:00:01"; })},
        {4, 'S', "2048", reply([](auto& r) { r.freeSpace = "2.00 KB"; })},
        {4, 'S', "lots", reply([](auto& r) { r.freeSpace = "   0 bytes"; })},
        {4, 'V', "SD 4GB", reply([](auto& r) { r.volume = "SD 4GB"; })},
        {4, 'D', "1234", {}},
        {4, 'X', "1234", {}},
        {5, 3, "DELETE OK", reply([](auto& r) {
             // Empty strings, not unset fields: a deletion has to clear what is on display.
             r.showDescription = "";
             r.masterScript = "";
             r.nextShowIndex = 0;
             r.captureFileSize = "   0 bytes";
         })},
        {5, 3, "SIZE2048", reply([](auto& r) { r.captureFileSize = "2.00 KB"; })},
        {5, 3, "SIZE", reply([](auto& r) { r.captureFileSize = "   0 bytes"; })},
        {5, 3, "ERROR", {}},
        {5, 3, "", {}},
        {6, 12, "show042", reply([](auto& r) {
             // The subKey is passed on to choose the editor, and the digits after "show" give the
             // follow-on, 042 read as decimal 42.
             r.enableDisableControls = 12;
             r.nextShowIndex = 42;
         })},
        {6, 0, "go 1\nwait 5", reply([](auto& r) {
             r.enableDisableControls = 0;
             r.masterScript = "go 1\nwait 5";
             // Set to empty, not left unset, so that a size from an earlier show disappears when a
             // script arrives.
             r.captureFileSize = "";
         })},
        // A master script that begins with "show" is still the script.
        {6, 0, "show 1\nwait 30", reply([](auto& r) {
             r.enableDisableControls = 0;
             r.masterScript = "show 1\nwait 30";
             r.captureFileSize = "";
         })},
        {6, 12, "garbage", reply([](auto& r) { r.enableDisableControls = 12; })},
        {6, 12, "", reply([](auto& r) {
             // An empty answer for a show means no follow-on. The control value is then 1, not the
             // subKey 12 as in the other replies.
             r.nextShowIndex = 0;
             r.enableDisableControls = 1;
         })},
        {6, 0, "", reply([](auto& r) { r.enableDisableControls = 0; })},
        // Open cases: a short or oversized number after "show".
        {6, 12, "show4", reply([](auto& r) {
             // Fewer than three digits are accepted, and none at all count as 0, while 999 further
             // down leaves the index unset.
             r.enableDisableControls = 12;
             r.nextShowIndex = 4;
         })},
        {6, 12, "show", reply([](auto& r) {
             r.enableDisableControls = 12;
             r.nextShowIndex = 0;
         })},
        {6, 12, "show999", reply([](auto& r) { r.enableDisableControls = 12; })},
        {7, 3, "Finale", reply([](auto& r) { r.showDescription = "Finale"; })},
        {7, 3, "", {}},
        {8, 0, "anything", {}},
        {-1, -1, "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeTriggerReply(c.key, c.subKey, c.data), c.want)
            << c.key << "/" << c.subKey << " " << c.data;
}

TEST(TriggerReplies, NumbersAreLeadingDecimalDigits) {
    // Parsing stops at the first character that is not a digit, yields 0 when there is none at the
    // start, and clamps at the int64 limit instead of overflowing.
    EXPECT_EQ(leadingNumber("123abc"), 123);
    EXPECT_EQ(leadingNumber("-42"), -42);
    EXPECT_EQ(leadingNumber("x1"), 0);
    EXPECT_EQ(leadingNumber("99999999999999999999999"), INT64_MAX);
}
