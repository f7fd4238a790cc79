/*
 * Tests conversion between UTF-8 and UTF-16LE, and reading and writing text with a byte order
 * mark. Each test is a table of labelled cases checked in a loop, so a failure names its case. The
 * first table counts how many U+FFFD a malformed UTF-8 input turns into. The second covers
 * unpaired surrogates and odd trailing bytes. The third decodes each input, checks the reported
 * encoding, and encodes the text back to the same bytes.
 */
#include "platform/TextEncoding.h"

#include <string>

#include <gtest/gtest.h>

using namespace PLATFORM;

namespace {

// U+FFFD as UTF-16LE and as UTF-8.
const std::string kBad16 = "\xFD\xFF";
const std::string kBad8 = "\xEF\xBF\xBD";

// A literal with an embedded NUL would stop at its first NUL without the size: Bytes("A\0z\0", 4)
// keeps four bytes, where "A\0z\0" alone gives just "A".
std::string Bytes(const char* text, std::size_t size) { return std::string(text, size); }

// Every malformed sequence becomes one U+FFFD and the text goes on right
// after the bytes it was read from, so one bad byte never swallows the
// good character behind it.
TEST(TextEncodingTest, Utf8ToUtf16LeReplacesEachMalformedSequence) {
    // The utf16 field holds little-endian bytes, two per code unit and four for a surrogate pair.
    const struct {
        const char* what;
        std::string utf8;
        std::string utf16;
    } cases[] = {
        {"empty", "", ""},
        {"NUL", Bytes("\0", 1), Bytes("\0\0", 2)},
        {"ASCII", "Az", Bytes("A\0z\0", 4)},
        {"two bytes", "\xC3\xA9", Bytes("\xE9\0", 2)},
        {"three bytes", "\xE2\x82\xAC", "\xAC\x20"},
        {"largest below the surrogates", "\xED\x9F\xBF", "\xFF\xD7"},
        {"U+FFFF", "\xEF\xBF\xBF", "\xFF\xFF"},
        {"four bytes: a surrogate pair", "\xF0\x9F\x98\x80", Bytes("\x3D\xD8\x00\xDE", 4)},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", "\xFF\xDB\xFF\xDF"},
        {"lone continuation byte",
         "\x80"
         "A",
         kBad16 + Bytes("A\0", 2)},
        {"continuation bytes", "\xBF\x80", kBad16 + kBad16},
        {"overlong NUL", "\xC0\x80", kBad16},
        {"overlong two bytes", "\xC1\xBF", kBad16},
        {"overlong three bytes", "\xE0\x80\x80", kBad16},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", kBad16},
        {"high surrogate", "\xED\xA0\x80", kBad16},
        {"low surrogate", "\xED\xBF\xBF", kBad16},
        {"surrogate pair in six bytes", "\xED\xA0\xBD\xED\xB8\x80", kBad16 + kBad16},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kBad16},
        {"lead F5", "\xF5\x80\x80\x80", kBad16},
        {"lead F8: five bytes", "\xF8\x88\x80\x80\x80", kBad16 + kBad16 + kBad16 + kBad16 + kBad16},
        {"leads FE and FF", "\xFE\xFF", kBad16 + kBad16},
        {"cut two bytes at the end", "A\xC3", Bytes("A\0", 2) + kBad16},
        {"cut three bytes at the end", "\xE2\x82", kBad16},
        {"cut four bytes at the end", "\xF0\x9F\x98", kBad16},
        {"cut before a letter",
         "\xE2\x82"
         "A",
         kBad16 + Bytes("A\0", 2)},
        {"cut before a lead", "\xE2\xC3\xA9", kBad16 + Bytes("\xE9\0", 2)},
        {"cut before a NUL", Bytes("\xC3\0", 2), kBad16 + Bytes("\0\0", 2)},
    };
    for (const auto& c : cases) {
        // The count of U+FFFD is part of each expectation: an overlong form or one surrogate
        // yields a single replacement, while each byte of the F8 lead case yields one, so five
        // bytes give five.
        EXPECT_EQ(Utf8ToUtf16Le(c.utf8), c.utf16) << c.what;
    }
}

// Unpaired surrogates become U+FFFD, an odd last byte is dropped.
TEST(TextEncodingTest, Utf16LeToUtf8ReplacesUnpairedSurrogates) {
    // The reverse table: its utf8 field is what the UTF-16LE bytes must become.
    const struct {
        const char* what;
        std::string utf16;
        std::string utf8;
    } cases[] = {
        {"empty", "", ""},
        {"NUL", Bytes("\0\0", 2), Bytes("\0", 1)},
        {"ASCII", Bytes("A\0z\0", 4), "Az"},
        {"two bytes", Bytes("\xE9\0", 2), "\xC3\xA9"},
        {"three bytes", "\xAC\x20", "\xE2\x82\xAC"},
        {"byte order mark inside the text", "\xFF\xFE", "\xEF\xBB\xBF"},
        {"surrogate pair", Bytes("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},
        {"U+10FFFF", "\xFF\xDB\xFF\xDF", "\xF4\x8F\xBF\xBF"},
        {"high surrogate at the end", Bytes("A\0", 2) + "\x3D\xD8", "A" + kBad8},
        {"high surrogate before a letter",
         Bytes("\x3D\xD8"
               "A\0",
               4),
         kBad8 + "A"},
        {"two high surrogates and a low one", Bytes("\x3D\xD8\x3D\xD8\x00\xDE", 6),
         kBad8 + "\xF0\x9F\x98\x80"},
        {"low surrogate alone", Bytes("\x00\xDE", 2), kBad8},
        {"low before high", Bytes("\x00\xDE\x3D\xD8", 4), kBad8 + kBad8},
        {"odd last byte", Bytes("A\0B", 3), "A"},
        {"high surrogate and an odd byte", Bytes("\x3D\xD8\x00", 3), kBad8},
    };
    for (const auto& c : cases) {
        // In the case of two high surrogates then a low one, the first high has no partner and
        // becomes U+FFFD, while the second pairs with the low and becomes one four-byte character.
        EXPECT_EQ(Utf16LeToUtf8(c.utf16), c.utf8) << c.what;
    }
}

// Each case is a round trip: decoding strips a recognised mark and reports the encoding, and
// encoding with that encoding must restore the original bytes. The last case, labelled swapped, is
// expected to be read as plain UTF-8 with those bytes kept in the text.
TEST(TextEncodingTest, MarksAreFoundStrippedAndWritten) {
    const struct {
        std::string bytes;
        TextEncoding encoding;
        std::string text;
    } cases[] = {
        {"plain", TextEncoding::Utf8, "plain"},
        {"\xEF\xBB\xBFmarked", TextEncoding::Utf8Bom, "marked"},
        {Bytes("\xFF\xFE"
               "C\0\xE9\0",
               6),
         TextEncoding::Utf16Le, "C\xC3\xA9"},
        {"\xFE\xFFswapped", TextEncoding::Utf8, "\xFE\xFFswapped"},
    };
    for (const auto& c : cases) {
        // This starts as a value that the unmarked cases do not expect, so a pass shows DecodeText
        // set it rather than left it.
        TextEncoding found = TextEncoding::Utf8Bom;
        EXPECT_EQ(DecodeText(c.bytes, found), c.text) << c.text;
        EXPECT_EQ(found, c.encoding) << c.text;
        // For the marked cases, EncodeText must write the mark back in front of the text.
        EXPECT_EQ(EncodeText(c.text, c.encoding), c.bytes) << c.text;
    }
}

}  // namespace
