// UTF-8 from outside the game: clean text passes untouched, every broken sequence reads as one
// U+FFFD, and nothing past the end of the text is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Utf8.h"

namespace smk {
namespace {

const std::string kMark = "\xEF\xBF\xBD";

TEST(Utf8, CleanTextIsValidAndComesBackUnchanged) {
    for (const std::string& text : {std::string(), std::string("Drifter 42"), std::string("caf\xC3\xA9 \xE2\x82\xAC 5"),
                                   std::string("\xF0\x9F\x9A\x97 car"), kMark, std::string("a\0b", 3),
                                   std::string("\xF4\x8F\xBF\xBF")}) {
        EXPECT_TRUE(Utf8::IsValid(text)) << text;
        EXPECT_EQ(Utf8::Sanitized(text), text);
    }
    EXPECT_EQ(Utf8::Decode("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x97"), (std::vector<char32_t>{0xE9, 0x20AC, 0x1F697}));
}

TEST(Utf8, EachBrokenSequenceIsOneMark) {
    struct Case {
        std::string text;
        std::string clean;
    };
    const Case cases[] = {
        {"caf\xE9", "caf" + kMark},                           // Latin-1 e-acute
        {"\x80\xBF", kMark + kMark},                          // continuation bytes alone
        {"x\xE2\x82", "x" + kMark},                           // cut at the end
        {"\xE2\x82x", kMark + "x"},                           // cut before a letter
        {"\xC0\xAF", kMark + kMark},                          // overlong slash
        {"\xE0\x80\xAF", kMark + kMark + kMark},              // overlong in three bytes
        {"\xED\xA0\x80", kMark + kMark + kMark},              // a surrogate
        {"\xF4\x90\x80\x80", kMark + kMark + kMark + kMark},  // past U+10FFFF
        {"\xFF\xFE", kMark + kMark},                          // never in UTF-8
        {"\xF0\x9F\x9A", kMark},                              // a car emoji without its last byte
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Utf8::IsValid(c.text)) << c.text;
        EXPECT_EQ(Utf8::Sanitized(c.text), c.clean) << c.text;
        EXPECT_TRUE(Utf8::IsValid(Utf8::Sanitized(c.text)));
        EXPECT_EQ(Utf8::Length(c.text), Utf8::Decode(c.clean).size()) << c.text;
    }
}

}  // namespace
}  // namespace smk
