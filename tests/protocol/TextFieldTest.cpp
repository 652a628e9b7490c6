/*
 * Tests the conversion between text and fixed-size, zero-terminated byte fields, and the UTF-8
 * check that belongs to it. Decoding takes the bytes before the first zero, leaves out the field's
 * last byte in any case, and gives an empty string if what remains is malformed. Encoding is held
 * to the matching rule: whole characters only, at least one zero at the end, so that its output
 * decodes to the same text.
 */
#include "protocol/TextField.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

using zeph::protocol::decodeTextField;
using zeph::protocol::encodeTextField;
using zeph::protocol::isValidUtf8;

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(Utf8, AcceptsWellFormedAndRejectsMalformed) {
    struct Case {
        std::string_view bytes;
        bool valid;
        const char* what;
    };
    // The cases sit on both sides of each limit. For example, E0 9F BF carries the bits of 0x7FF,
    // which fit in two bytes, so the three-byte form is overlong; ED 9F BF is U+D7FF and valid,
    // while ED A0 80 is U+D800 and is not.
    const Case cases[] = {
        {"", true, "empty"},
        {"Stage L", true, "ASCII"},
        {"\xC3\xA9", true, "U+00E9"},
        {"\xE2\x82\xAC", true, "U+20AC"},
        {"\xF0\x9F\x8E\xAD", true, "U+1F3AD"},
        {"\xED\x9F\xBF", true, "U+D7FF, last before the surrogates"},
        {"\xEE\x80\x80", true, "U+E000, first after the surrogates"},
        {"\xF4\x8F\xBF\xBF", true, "U+10FFFF"},
        {"\x80", false, "stray continuation byte"},
        {"a\xBF", false, "continuation byte after ASCII"},
        {"\xC0\x80", false, "overlong U+0000"},
        {"\xC1\xBF", false, "overlong U+007F"},
        {"\xE0\x9F\xBF", false, "overlong U+07FF"},
        {"\xF0\x8F\xBF\xBF", false, "overlong U+FFFF"},
        {"\xED\xA0\x80", false, "surrogate U+D800"},
        {"\xED\xBF\xBF", false, "surrogate U+DFFF"},
        {"\xF4\x90\x80\x80", false, "U+110000"},
        {"\xF5\x80\x80\x80", false, "lead byte F5"},
        {"\xFF", false, "byte FF"},
        {"\xC3", false, "truncated two-byte sequence"},
        {"\xE2\x82", false, "truncated three-byte sequence"},
        {"\xF0\x9F\x8E", false, "truncated four-byte sequence"},
        {"\xE2\x28\xA1", false, "bad second byte"},
        {"\xF0\x9F\x28\xAD", false, "bad third byte"},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.what;
}

TEST(TextField, DecodeEndsAtTheLastByteAndLeavesTheFieldAsItWas) {
    // A name that fills the whole field loses its last character; the field
    // itself keeps it.
    const auto full = bytesOf("ABCDEFGHIJKLMNOPQR");  // 18 bytes, no zero
    EXPECT_EQ(decodeTextField(full), "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(full, bytesOf("ABCDEFGHIJKLMNOPQR"));
    EXPECT_EQ(decodeTextField(std::span(full).first(1)), "");  // the terminator only

    // Read up to the first zero; the bytes after it are ignored.
    auto shortText = bytesOf(std::string_view("Stage\0junk\xFF", 11));
    // The FF after the zero would be invalid UTF-8, so this also shows that only the text before
    // the zero is checked. The explicit length 11 keeps the embedded zero in the view.
    EXPECT_EQ(decodeTextField(shortText), "Stage");

    // A field of length zero has no last byte to leave out.
    std::vector<std::uint8_t> empty;
    EXPECT_EQ(decodeTextField(empty), "");
}

TEST(TextField, DecodeReadsInvalidUtf8AsEmpty) {
    for (std::string_view bad : {"ab\xC3", "\xC0\x80", "x\xED\xA0\x80y", "\xFF\xFE"}) {
        auto field = bytesOf(bad);
        // Without this zero the last byte would be left out as the terminator: "ab\xC3" would
        // decode to "ab" and the bad byte would go untested.
        field.push_back(0);
        EXPECT_EQ(decodeTextField(field), "") << bad;
    }
    // A multi-byte character cut by the terminating byte is invalid too.
    auto cut = bytesOf("abc\xE2\x82\xAC");
    // Leaving out AC strands E2 82, and the whole field then reads as empty, not as "abc".
    EXPECT_EQ(decodeTextField(cut), "");
}

TEST(TextField, EncodeCutsToWholeCharactersAndZeroFills) {
    struct Case {
        std::string_view text;
        std::size_t fieldSize;
        std::size_t maxChars;
        std::string_view expected;
        const char* what;
    };
    // With 6 bytes, 5 are for text: two characters of two bytes take 4, and the third would need
    // 6. The literal "ab\xFF" "cd" is split because c and d would otherwise extend the hex escape.
    const Case cases[] = {
        {"Stage", 18, 17, "Stage", "short text"},
        {"ABCDEFGHIJKLMNOPQRST", 18, 17, "ABCDEFGHIJKLMNOPQ", "cut to 17 characters"},
        {"ABCDEFGHIJ", 6, 17, "ABCDE", "cut to the field's room"},
        {"ABCDEF", 18, 3, "ABC", "cut to maxChars"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 6, 17, "\xC3\xA9\xC3\xA9", "two-byte characters, 5 bytes of room"},
        {"abcd\xE2\x82\xAC", 6, 17, "abcd", "a character that would not fit is left out"},
        {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 64, 2, "\xE2\x82\xAC\xE2\x82\xAC", "maxChars counts characters"},
        {"ab\xFF" "cd", 18, 17, "ab", "invalid UTF-8: only the valid prefix"},
        {"ab\xC3", 18, 17, "ab", "truncated sequence at the end"},
        {std::string_view("ab\0cd", 5), 18, 17, "ab", "a zero byte ends the text"},
        {"", 18, 17, "", "empty"},
        {"abc", 1, 17, "", "a field with room for the terminator only"},
    };
    for (const Case& c : cases) {
        // The non-zero fill exposes any byte the encoder leaves unwritten, since the expected tail
        // is all zeros.
        std::vector<std::uint8_t> field(c.fieldSize, 0xEE);
        encodeTextField(field, c.text, c.maxChars);
        std::vector<std::uint8_t> expected(c.fieldSize, 0);
        std::copy(c.expected.begin(), c.expected.end(), expected.begin());
        EXPECT_EQ(field, expected) << c.what;
        EXPECT_EQ(decodeTextField(field), c.expected) << c.what;
    }
}
