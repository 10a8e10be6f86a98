// The one scancode table and the typed-character rules.

#include "platform/InputDevices.h"
#include "platform/TextInput.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// SDL's scancodes are the USB keyboard usage numbers; written out here so that the test
// needs no SDL header.
struct SScancodeCase
{
    int scancode;
    std::uint8_t key;
};

TEST(KeyTableTest, UsbScancodesMapToTheGameKeyNumbers)
{
    const SScancodeCase cases[] = {
        {4, NKey::A},
        {26, NKey::W},
        {22, NKey::S},
        {7, NKey::D},
        {30, NKey::Num1},
        {38, NKey::Num9},
        {39, NKey::Num0},
        {46, NKey::Equals},
        {40, NKey::Return},
        {41, NKey::Escape},
        {42, NKey::Backspace},
        {43, NKey::Tab},
        {44, NKey::Space},
        {53, NKey::Grave},
        {70, NKey::PrintScreen},
        {79, NKey::Right},
        {80, NKey::Left},
        {81, NKey::Down},
        {82, NKey::Up},
        {88, NKey::KeypadEnter},
        {224, NKey::LeftControl},
        {229, NKey::RightShift},
    };
    for (const SScancodeCase& c : cases)
    {
        EXPECT_EQ(NPlatform::KeyFromScancode(c.scancode), c.key) << "scancode " << c.scancode;
    }
}

TEST(KeyTableTest, UnknownAndOutOfRangeScancodesGiveNoKey)
{
    EXPECT_EQ(NPlatform::KeyFromScancode(0), NKey::None);
    EXPECT_EQ(NPlatform::KeyFromScancode(-1), NKey::None);
    EXPECT_EQ(NPlatform::KeyFromScancode(100000), NKey::None);
    EXPECT_EQ(NPlatform::KeyFromScancode(300), NKey::None); // a media key
}

TEST(KeyTableTest, NoTwoScancodesShareAKeyNumber)
{
    std::set<std::uint8_t> seen;
    int mapped = 0;
    for (int scancode = 0; scancode < 512; ++scancode)
    {
        const std::uint8_t key = NPlatform::KeyFromScancode(scancode);
        if (key == NKey::None)
        {
            continue;
        }
        ++mapped;
        EXPECT_TRUE(seen.insert(key).second) << "key " << int(key) << " twice";
    }
    EXPECT_GT(mapped, 100);
}

TEST(TextInputTest, Utf8BecomesLatin1BytesAndWiderCharactersAreDropped)
{
    EXPECT_EQ(NPlatform::Utf8ToLatin1("abc ~`"), "abc ~`");
    EXPECT_EQ(NPlatform::Utf8ToLatin1("\xC3\xA9t\xC3\xA9"), "\xE9t\xE9"); // été
    EXPECT_EQ(NPlatform::Utf8ToLatin1("\xE2\x82\xAC"
                                      "5"),
              "5");                                               // euro sign
    EXPECT_EQ(NPlatform::Utf8ToLatin1("\xF0\x9F\x98\x80!"), "!"); // emoji
    EXPECT_EQ(NPlatform::Utf8ToLatin1("a\xC3"), "a");             // cut short
    EXPECT_EQ(NPlatform::Utf8ToLatin1("\x80"
                                      "b"),
              "b"); // stray byte
}

TEST(TextInputTest, ControlKeysTypeTheirCodes)
{
    EXPECT_EQ(NPlatform::ControlCharForKey(NKey::Backspace), 8);
    EXPECT_EQ(NPlatform::ControlCharForKey(NKey::Tab), 9);
    EXPECT_EQ(NPlatform::ControlCharForKey(NKey::Return), 13);
    EXPECT_EQ(NPlatform::ControlCharForKey(NKey::KeypadEnter), 13);
    EXPECT_EQ(NPlatform::ControlCharForKey(NKey::Escape), 27);
    EXPECT_EQ(NPlatform::ControlCharForKey(NKey::A), 0);
    EXPECT_EQ(NPlatform::ControlCharForKey(NKey::Delete), 0);
}
} // namespace
