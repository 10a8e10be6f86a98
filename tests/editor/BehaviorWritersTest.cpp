// The behaviour writers: each kind's element read back by that kind's own reader gives the
// same parameters, the number formats, and what a writer leaves out.

#include "editor/BehaviorWriters.h"
#include "core/StringHelpers.h"
#include "game/EditorComponent.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

using NObject::CEditorComponent;

namespace
{
std::string Print(const TiXmlElement& element)
{
    // The printer owns the text behind CStr(), so the result is a std::string made before the
    // printer goes out of scope.
    TiXmlPrinter printer;
    element.Accept(&printer);
    return printer.CStr();
}

// A missing child and a missing attribute both give null, which EXPECT_STREQ reports as a mismatch
// instead of crashing. The text belongs to the machine's element, so it must not be kept longer
// than the machine.
const char* ValueOf(const TiXmlElement& machine, const char* child, const char* attribute = "value")
{
    const TiXmlElement* element = machine.FirstChildElement(child);
    return element ? element->Attribute(attribute) : nullptr;
}

std::string TextOf(const TiXmlElement& machine, const char* child)
{
    // GetText gives null for an element without text, and a std::string cannot be built from null.
    // An absent child and an empty one therefore both read as "".
    const TiXmlElement* element = machine.FirstChildElement(child);
    return element && element->GetText() ? element->GetText() : "";
}

// Uses EXPECT rather than ASSERT, so a wrong header is reported and the calling test still goes on
// to check the parameters.
void ExpectHeader(const TiXmlElement& machine, const char* kind, const char* state)
{
    EXPECT_STREQ(machine.Value(), "StateMachine");
    EXPECT_EQ(TextOf(machine, "Name"), kind);
    EXPECT_EQ(TextOf(machine, "StartingState"), state);
}

// Parsed again from its text, as a saved level is.
std::unique_ptr<TiXmlElement> Reparsed(const TiXmlElement& element)
{
    TiXmlDocument document;
    document.Parse(Print(element).c_str());
    // The document deletes its elements when it goes out of scope, so a deep copy without a parent
    // is handed out for the caller to own. Going through text means that lost digits or badly
    // escaped characters show up in the parameters read back.
    return std::unique_ptr<TiXmlElement>(document.FirstChildElement()->Clone()->ToElement());
}
} // namespace

TEST(FloatToTextTest, NineSignificantDigitsInTheCLocale)
{
    EXPECT_EQ(FloatToText(4.0f), "4");
    // Nine significant digits are enough to tell any two floats apart, so the text reads back as
    // the same float. That is also why 2.7f shows as 2.70000005: the digits are those of the
    // nearest float, not of the number typed.
    EXPECT_EQ(FloatToText(1.0f / 0.3f), "3.33333325");
    EXPECT_EQ(FloatToText(2.7f), "2.70000005");
    EXPECT_EQ(FloatToText(0.1f), "0.100000001");
    EXPECT_EQ(FloatToText(-0.5f), "-0.5");
    // A locale with a decimal comma changes nothing (when the machine has one).
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    {
        EXPECT_EQ(FloatToText(2.5f), "2.5");
        // The locale belongs to the whole process, so it is put back for the tests that run after
        // this one. The check above is an EXPECT, so this line is reached even when it fails.
        std::setlocale(LC_NUMERIC, "C");
    }
}

TEST(BehaviorWritersTest, NothingToWriteGivesNoElements)
{
    const CEditorComponent empty;
    EXPECT_FALSE(NEditor::WriteMoverFsm(empty));
    EXPECT_FALSE(NEditor::WriteTooltipFsm(empty));
    EXPECT_FALSE(NEditor::WriteConstantRotatorFsm(empty));
    EXPECT_FALSE(NEditor::WriteDripFsm(empty));
    EXPECT_FALSE(NEditor::WriteConstantEmitterFsm(empty));
    // WriteBehaviors adds to an element that the caller provides, so with nothing to write that
    // element has to stay without children.
    TiXmlElement behavior("Behavior");
    NEditor::WriteBehaviors(empty, behavior);
    EXPECT_FALSE(behavior.FirstChildElement());
}

TEST(BehaviorWritersTest, TheKindsInTheirOrder)
{
    CEditorComponent component;
    // One value is set for each kind, enough to have it written: a single default waypoint for the
    // mover, a duration above 0 for the tooltip, a flag each for hover and random colour, and a
    // rate, period or speed for the rest.
    component.Waypoints.resize(1);
    component.Tooltip.Duration = 1.0f;
    component.Hover = true;
    component.RandomColor = true;
    component.Rotator.Speed = 1.0f;
    component.Drip.RatePeriod = 0.5f;
    component.Emitter.ParticlesPerSecond = 3;
    TiXmlElement behavior("Behavior");
    NEditor::WriteBehaviors(component, behavior);
    std::vector<std::string> kinds;
    for (const TiXmlElement* machine = behavior.FirstChildElement("StateMachine"); machine;
         machine = machine->NextSiblingElement("StateMachine"))
    {
        kinds.push_back(TextOf(*machine, "Name"));
    }
    // Comparing whole vectors checks the order and the number as well as the names, so a kind
    // written twice or in another place fails too.
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"MoverFSM", "TooltipFSM", "HoverFSM", "RandomColorFSM",
                                        "ConstantRotatorFSM", "DripFSM", "ConstantEmitterFSM"}));
}

TEST(BehaviorWritersTest, RotatorWrittenAndReadBack)
{
    CEditorComponent component;
    component.Rotator.Pivot = {1.5f, 0.0f, -2.0f};
    component.Rotator.Axis = {0.0f, 1.0f, 0.0f};
    // 0.5, 1.5 and -2 are exact both in binary and in six decimals, so the values read back can be
    // compared with EXPECT_EQ and need no tolerance.
    component.Rotator.Speed = 0.5f;
    component.Rotator.SelfPivot = true;
    const auto machine = NEditor::WriteConstantRotatorFsm(component);
    ASSERT_TRUE(machine);
    ExpectHeader(*machine, "ConstantRotatorFSM", "ConstantRotate");
    EXPECT_STREQ(ValueOf(*machine, "Speed"), "0.500000");
    EXPECT_TRUE(machine->FirstChildElement("SelfPivot"));
    NAI::NStateMachine::ConstantRotatorParams read;
    NAI::NStateMachine::ReadConstantRotatorParams(*Reparsed(*machine), read);
    EXPECT_EQ(read.Pivot, component.Rotator.Pivot);
    EXPECT_EQ(read.Axis, component.Rotator.Axis);
    EXPECT_EQ(read.Speed, 0.5f);
    EXPECT_TRUE(read.SelfPivot);
}

TEST(BehaviorWritersTest, DripRateIsTheInverseOfItsPeriod)
{
    CEditorComponent component;
    component.Drip.RatePeriod = 0.25f;
    component.Drip.Velocity = {0.0f, -2.0f, 0.0f};
    component.Drip.Offset = {0.0f, 1.0f, 0.0f};
    component.Drip.Color = {0.25f, 0.5f, 0.75f, 1.0f};
    component.Drip.DripObject = "paintdrop";
    component.Drip.VelocityVariation = 0.125f;
    component.Drip.SpawnRadius = 2.0f;
    component.Drip.ParentColor = true;
    const auto machine = NEditor::WriteDripFsm(component);
    ASSERT_TRUE(machine);
    ExpectHeader(*machine, "DripFSM", "Idle");
    // The file holds drops per second and the component holds seconds per drop: 1 / 0.25 = 4 on
    // writing, and 1 / 4 = 0.25 again on reading. The rate has the short number format, while the
    // colour below has six fixed decimals.
    EXPECT_STREQ(ValueOf(*machine, "Rate"), "4");
    const TiXmlElement* colour = machine->FirstChildElement("Color");
    ASSERT_TRUE(colour);
    // a, r, g, b in that order.
    EXPECT_STREQ(colour->FirstAttribute()->Name(), "a");
    // Green is the second value of the colour set above, 0.5, although it comes third among the
    // attributes because alpha is written first.
    EXPECT_STREQ(colour->Attribute("g"), "0.500000");
    NAI::NStateMachine::DripParams read;
    NAI::NStateMachine::ReadDripParams(*Reparsed(*machine), read);
    EXPECT_EQ(read.RatePeriod, 0.25f);
    EXPECT_EQ(read.Velocity, component.Drip.Velocity);
    EXPECT_EQ(read.Offset, component.Drip.Offset);
    EXPECT_EQ(read.Color, component.Drip.Color);
    EXPECT_EQ(read.DripObject, "paintdrop");
    EXPECT_EQ(read.VelocityVariation, 0.125f);
    EXPECT_EQ(read.SpawnRadius, 2.0f);
    EXPECT_TRUE(read.ParentColor);
}

TEST(BehaviorWritersTest, MoverPathWithItsSounds)
{
    CEditorComponent component;
    NAI::NStateMachine::MoverWaypoint first;
    first.Position = {1.0f, 2.0f, 3.0f};
    first.Next = 1;
    first.Time = 2.5f;
    first.Pause = 0.5f;
    first.LoopingSound = "hum.wav";
    first.LoopingVolume = 0.8f;
    // The copy keeps the first waypoint's position, time, pause and looping volume; what is
    // changed below is its own. With Next 1 on the first and 0 on the second, the two form a
    // closed loop.
    NAI::NStateMachine::MoverWaypoint second = first;
    second.Next = 0;
    second.LoopingSound.clear();
    second.ArriveSound = "clunk.wav";
    second.ArriveVolume = 0.25f;
    component.Waypoints = {first, second};
    const auto machine = NEditor::WriteMoverFsm(component);
    ASSERT_TRUE(machine);
    ExpectHeader(*machine, "MoverFSM", "Move");
    const TiXmlElement* path = machine->FirstChildElement("Path");
    ASSERT_TRUE(path);
    // The first Path element is the first waypoint's. It has no depart sound, and an empty sound
    // name gives no element at all rather than an empty one.
    EXPECT_FALSE(path->FirstChildElement("DepartSound"));
    ASSERT_TRUE(path->FirstChildElement("LoopingSound"));
    EXPECT_STREQ(path->FirstChildElement("LoopingSound")->Attribute("volume"), "0.800000");
    EXPECT_STREQ(path->FirstChildElement("LoopingSound")->GetText(), "hum.wav");
    std::vector<NAI::NStateMachine::MoverWaypoint> read;
    NAI::NStateMachine::ReadMoverPath(*Reparsed(*machine), read);
    // Must stop the test when it fails, because the checks below index both waypoints.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Position, first.Position);
    EXPECT_EQ(read[0].Next, 1);
    EXPECT_EQ(read[0].Time, 2.5f);
    EXPECT_EQ(read[0].Pause, 0.5f);
    EXPECT_EQ(read[0].LoopingSound, "hum.wav");
    // 0.8 has no exact binary form and has passed through the text "0.800000", so a few units in
    // the last place are allowed. The 0.25 of the arrive volume is exact and is compared directly.
    EXPECT_FLOAT_EQ(read[0].LoopingVolume, 0.8f);
    EXPECT_EQ(read[1].ArriveSound, "clunk.wav");
    EXPECT_EQ(read[1].ArriveVolume, 0.25f);
    EXPECT_TRUE(read[1].LoopingSound.empty());
}

TEST(BehaviorWritersTest, TooltipWithItsImageAsCdata)
{
    CEditorComponent component;
    component.Tooltip.Radius = 25.0f;
    component.Tooltip.Once = true;
    component.Tooltip.PositionX = -200;
    component.Tooltip.PositionY = 150;
    component.Tooltip.FontSize = 18;
    component.Tooltip.TextColor = {1.0f, 0.0f, 0.0f, 1.0f};
    component.Tooltip.Duration = 3.0f;
    component.Tooltip.NoobTimer = 1.5f;
    component.Tooltip.Image = "tips & tricks.png";
    const auto machine = NEditor::WriteTooltipFsm(component);
    ASSERT_TRUE(machine);
    ExpectHeader(*machine, "TooltipFSM", "Idle");
    // The position is a whole number in the component but is written with six decimals, so the
    // reader has to turn "-200.000000" back into -200. The font size is written as a plain
    // integer.
    EXPECT_STREQ(ValueOf(*machine, "Position", "x"), "-200.000000");
    EXPECT_STREQ(ValueOf(*machine, "FontSize"), "18");
    // Inside CDATA the ampersand stands as it is; in ordinary text it would be printed as an
    // entity. The name read back below shows that the reader accepts this form.
    EXPECT_NE(Print(*machine).find("<![CDATA[tips & tricks.png]]>"), std::string::npos);
    NAI::NStateMachine::TooltipParams read;
    NAI::NStateMachine::ReadTooltipParams(*Reparsed(*machine), read);
    EXPECT_EQ(read.Radius, 25.0f);
    EXPECT_TRUE(read.Once);
    EXPECT_EQ(read.PositionX, -200);
    EXPECT_EQ(read.PositionY, 150);
    EXPECT_EQ(read.FontSize, 18);
    EXPECT_EQ(read.TextColor, component.Tooltip.TextColor);
    EXPECT_EQ(read.Duration, 3.0f);
    EXPECT_EQ(read.NoobTimer, 1.5f);
    EXPECT_EQ(read.Image, "tips & tricks.png");

    // Duration 0 drops the tooltip, whatever else is set.
    component.Tooltip.Duration = 0.0f;
    EXPECT_FALSE(NEditor::WriteTooltipFsm(component));
}

TEST(BehaviorWritersTest, EmitterWrittenAndReadBack)
{
    CEditorComponent component;
    // A reference, not a copy: the values set through it, including the change near the end of the
    // test, are what the writer sees in the component.
    NAI::NStateMachine::EmitterSettings& emitter = component.Emitter;
    emitter.ParticlesPerSecond = 40;
    emitter.SpawnOffset = {0.0f, 1.0f, 0.0f};
    emitter.SpawnDir = {0.0f, 0.0f, 1.0f};
    emitter.UseObjectDirection = false;
    emitter.SpanAngle = 0.5f;
    emitter.Speed = {1.0f, 2.0f};
    emitter.Life = {0.5f, 1.5f};
    emitter.PauseTime = {0.25f, 0.75f};
    emitter.Mass = 1.0f;
    emitter.Textures = {"bubble.png", "spark.png"};
    // The four numbers are edges, not a corner and a size: left 1, top 2, right 30, bottom 40. The
    // checks on "right" and on bottom below would notice a writer that put out width 29 and height
    // 38.
    emitter.Rect = {1, 2, 30, 40};
    emitter.Width = 8.0f;
    emitter.Height = 4.0f;
    emitter.Size = {0.5f, 1.0f};
    emitter.UpdateFunctions = {"Fade", "Shrink"};
    emitter.SpawnFunction = "Cone";
    const auto machine = NEditor::WriteConstantEmitterFsm(component);
    ASSERT_TRUE(machine);
    ExpectHeader(*machine, "ConstantEmitterFSM", "EmitParticles");
    // The file holds degrees and the component radians: 0.5 * 180 / pi is about 28.64789, shown
    // here with the rounding of a float. The conversion there and back can cost the last digits,
    // so the value read is compared with a tolerance of 1e-6.
    EXPECT_STREQ(ValueOf(*machine, "SpanAngle"), "28.647888");
    EXPECT_STREQ(ValueOf(*machine, "ParticlesPerSecond"), "40");
    EXPECT_STREQ(ValueOf(*machine, "RECT", "right"), "30");
    NAI::NStateMachine::EmitterSettings read;
    NAI::NStateMachine::ReadEmitterSettings(*Reparsed(*machine), read);
    EXPECT_EQ(read.ParticlesPerSecond, 40u);
    EXPECT_EQ(read.SpawnDir, emitter.SpawnDir);
    EXPECT_FALSE(read.UseObjectDirection);
    EXPECT_NEAR(read.SpanAngle, 0.5f, 1e-6f);
    EXPECT_EQ(read.Speed.Max, 2.0f);
    EXPECT_EQ(read.PauseTime.Min, 0.25f);
    EXPECT_EQ(read.Textures, emitter.Textures);
    EXPECT_EQ(read.Rect.bottom, 40);
    EXPECT_EQ(read.UpdateFunctions, emitter.UpdateFunctions);
    EXPECT_EQ(read.SpawnFunction, "Cone");

    // An emitter that turns with its object is written without a direction, so it still
    // turns with it after a load.
    emitter.UseObjectDirection = true;
    // The returned element lives until the end of this statement, long enough to look for the
    // child in it.
    EXPECT_FALSE(NEditor::WriteConstantEmitterFsm(component)->FirstChildElement("SpawnDir"));
}
