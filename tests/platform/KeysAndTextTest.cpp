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
    // Wider than the key number, since scancodes go past 255 and the function also has to take
    // negative values.
    int scancode;
    std::uint8_t key;
};

TEST(KeyTableTest, UsbScancodesMapToTheGameKeyNumbers)
{
    // The digit row runs from 1 to 9 and then 0, so 38 is Num9 and 39 is Num0. Left and right
    // modifiers have separate keys.
    const SScancodeCase cases[] = {
        {4, NKey::A},           {26, NKey::W},           {22, NKey::S},
        {7, NKey::D},           {30, NKey::Num1},        {38, NKey::Num9},
        {39, NKey::Num0},       {46, NKey::Equals},      {40, NKey::Return},
        {41, NKey::Escape},     {42, NKey::Backspace},   {43, NKey::Tab},
        {44, NKey::Space},      {53, NKey::Grave},       {70, NKey::PrintScreen},
        {79, NKey::Right},      {80, NKey::Left},        {81, NKey::Down},
        {82, NKey::Up},         {88, NKey::KeypadEnter}, {224, NKey::LeftControl},
        {225, NKey::LeftShift}, {229, NKey::RightShift}, {228, NKey::RightControl},
        {226, NKey::LeftAlt},   {230, NKey::RightAlt},   {76, NKey::Delete},
        {74, NKey::Home},       {58, NKey::F1},          {69, NKey::F12},
    };
    for (const SScancodeCase& c : cases)
    {
        EXPECT_EQ(NPlatform::KeyFromScancode(c.scancode), c.key) << "scancode " << c.scancode;
    }
}

TEST(KeyTableTest, UnknownAndOutOfRangeScancodesGiveNoKey)
{
    // Both ends are tried because a table lookup without a range check would read outside the
    // table for -1 or 100000.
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
        // Many scancodes share None, so counting it would report a duplicate at the second
        // unmapped one.
        if (key == NKey::None)
        {
            continue;
        }
        ++mapped;
        // The cast prints the key as a number; a std::uint8_t would be streamed as a character.
        EXPECT_TRUE(seen.insert(key).second) << "key " << int(key) << " twice";
    }
    // Keeps the test from passing on an empty or mostly empty table, where no duplicates could
    // turn up.
    EXPECT_GT(mapped, 100);
}

TEST(PressLatchTest, ATapBetweenTwoReadsCountsAsHeldForOneRead)
{
    NPlatform::CPressLatch latch;
    std::uint8_t keys[NKey::kCount] = {};
    // W went down and up again before the read: the read still sees it held.
    latch.KeyDown(NKey::W);
    // Applying also empties the latch, which is why the press shows up in this read and not in the
    // next.
    latch.ApplyKeys(keys);
    EXPECT_EQ(keys[NKey::W], NPlatform::kHeld);
    EXPECT_EQ(keys[NKey::S], 0);
    // The next read sees only what is held then.
    std::uint8_t next[NKey::kCount] = {};
    latch.ApplyKeys(next);
    EXPECT_EQ(next[NKey::W], 0);
    // None is no key; a cleared latch (focus lost) forgets the presses.
    latch.KeyDown(NKey::None);
    latch.KeyDown(NKey::Space);
    latch.Clear();
    latch.ApplyKeys(next);
    EXPECT_EQ(next[NKey::None], 0);
    EXPECT_EQ(next[NKey::Space], 0);
}

TEST(PressLatchTest, AClickBetweenTwoReadsCountsAsHeld)
{
    NPlatform::CPressLatch latch;
    std::uint8_t buttons[NPlatform::MOUSE_BUTTON_COUNT] = {};
    latch.ButtonDown(NPlatform::MOUSE_LEFT);
    // -1 is what MouseButtonFromPlatform returns for a button without a place in the game's order,
    // so the latch has to ignore it and not use it as an index.
    latch.ButtonDown(-1); // buttons the game does not read
    latch.ButtonDown(7);
    latch.ApplyButtons(buttons);
    EXPECT_EQ(buttons[NPlatform::MOUSE_LEFT], NPlatform::kHeld);
    EXPECT_EQ(buttons[NPlatform::MOUSE_RIGHT], 0);
    std::uint8_t next[NPlatform::MOUSE_BUTTON_COUNT] = {};
    latch.ApplyButtons(next);
    EXPECT_EQ(next[NPlatform::MOUSE_LEFT], 0);
}

TEST(MouseDeviceTest, ButtonsInTheGamesOrderAndWheelNotches)
{
    // The platform counts 1 left, 2 middle, 3 right, 4 the first extra button.
    EXPECT_EQ(NPlatform::MouseButtonFromPlatform(1), NPlatform::MOUSE_LEFT);
    EXPECT_EQ(NPlatform::MouseButtonFromPlatform(2), NPlatform::MOUSE_MIDDLE);
    EXPECT_EQ(NPlatform::MouseButtonFromPlatform(3), NPlatform::MOUSE_RIGHT);
    EXPECT_EQ(NPlatform::MouseButtonFromPlatform(4), NPlatform::MOUSE_X1);
    EXPECT_EQ(NPlatform::MouseButtonFromPlatform(5), -1);
    EXPECT_EQ(NPlatform::MouseButtonFromPlatform(0), -1);
    // One notch is 120 units, so -2 notches give -240. The second argument flips the direction: 1
    // becomes -120.
    EXPECT_EQ(NPlatform::WheelMovementFromPlatform(1, false), 120);
    EXPECT_EQ(NPlatform::WheelMovementFromPlatform(-2, false), -240);
    EXPECT_EQ(NPlatform::WheelMovementFromPlatform(1, true), -120);
}

TEST(TextInputTest, Utf8BecomesLatin1BytesAndWiderCharactersAreDropped)
{
    EXPECT_EQ(NPlatform::Utf8ToLatin1("abc ~`"), "abc ~`");
    // Two bytes become one: C3 carries the bits 3 and A9 the bits 29 hex, and 3 * 64 + 41 = 233,
    // which is E9.
    EXPECT_EQ(NPlatform::Utf8ToLatin1("\xC3\xA9t\xC3\xA9"), "\xE9t\xE9"); // été
    // The euro sign is U+20AC, above the 255 that Latin-1 can hold, so all three of its bytes go
    // and only the 5 is left. The literal is split because a hex escape would otherwise take the 5
    // as another digit.
    EXPECT_EQ(NPlatform::Utf8ToLatin1("\xE2\x82\xAC"
                                      "5"),
              "5");                                               // euro sign
    EXPECT_EQ(NPlatform::Utf8ToLatin1("\xF0\x9F\x98\x80!"), "!"); // emoji
    EXPECT_EQ(NPlatform::Utf8ToLatin1("a\xC3"), "a");             // cut short
    // A continuation byte with no lead byte is dropped alone, and the character after it survives.
    // The split is needed here too, as b is a hex digit.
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
    // 0 means that the key types no control character. That includes Delete, although ASCII has a
    // code for it, so callers cannot detect Delete through this function.
    EXPECT_EQ(NPlatform::ControlCharForKey(NKey::A), 0);
    EXPECT_EQ(NPlatform::ControlCharForKey(NKey::Delete), 0);
}
} // namespace
