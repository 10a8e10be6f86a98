// Level parameters that are no finite number ("nan", "inf" in a hand-edited file) are logged
// once each and never reach the physics or the particles: the XML reader already takes such a
// number as missing (0), and the kinds check what they read once more.

#include "ai/kinds/ConstantEmitterFSM.h"
#include "ai/kinds/ConstantRotatorFSM.h"
#include "ai/kinds/DripFSM.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cmath>
#include <string>

using namespace NAI::NStateMachine;

namespace
{
// Hands XML with unusable numbers straight to the readers of the rotator, drip and emitter
// parameters, without an engine or objects. Each test builds its elements from the current text,
// parses them under one root, calls one reader and then checks the values and the number of log
// messages. The whole set runs once for each text in the list at the end.
bool Finite(const NMath::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Only x receives the given text. The valid y and z show whether a bad component spoils its
// neighbours.
std::string Vector(const char* name, const char* x)
{
    return std::string("<") + name + "><x value=\"" + x + "\"/><y value=\"1\"/><z value=\"2\"/></" +
           name + ">";
}

struct SParse
{
    explicit SParse(const std::string& text)
    {
        // The readers expect a machine's element with the parameters as its children, so the
        // fragment gets a root.
        Document.Parse(("<StateMachine>" + text + "</StateMachine>").c_str());
    }
    // The reference points into the document held by this object, so the object must outlive its
    // use.
    const TiXmlElement& Element() const { return *Document.FirstChildElement(); }
    TiXmlDocument Document;
};

class FiniteParamsTest : public ::testing::TestWithParam<const char*>
{
protected:
    // A fixture is built anew for each test, so the message counts below start from zero.
    LogCapture Logs;
};

TEST_P(FiniteParamsTest, ARotatorsPivotAndAxisFallBack)
{
    const SParse xml(Vector("Pivot", GetParam()) + Vector("Axis", GetParam()) +
                     "<Speed value=\"1\"/>");
    ConstantRotatorParams params;
    ReadConstantRotatorParams(xml.Element(), params, "lift");
    // The bad x becomes 0 while y and z keep their 1 and 2.
    EXPECT_EQ(params.Pivot, NMath::Vector3(0, 1, 2));
    EXPECT_EQ(params.Axis, NMath::Vector3(0, 1, 2));
    // One message each for the pivot and the axis; the speed is valid and adds none.
    EXPECT_EQ(Logs.ErrorCount("which is no finite number"), 2);
}

TEST_P(FiniteParamsTest, ADripsVelocityAndOffsetFallBack)
{
    const SParse xml("<Rate value=\"2\"/>" + Vector("Velocity", GetParam()) +
                     Vector("Offset", GetParam()));
    DripParams params;
    ReadDripParams(xml.Element(), params, "tap");
    EXPECT_TRUE(Finite(params.Velocity));
    EXPECT_TRUE(Finite(params.Offset));
    // Velocity and offset account for the two; the rate is a proper number.
    EXPECT_EQ(Logs.ErrorCount("which is no finite number"), 2);
}

TEST_P(FiniteParamsTest, AnEmittersVectorsAndSizesFallBack)
{
    const std::string value = GetParam();
    const SParse xml(Vector("SpawnOffset", GetParam()) + Vector("SpawnDir", GetParam()) +
                     Vector("Gravity", GetParam()) + "<Mass value=\"" + value +
                     "\"/><SpanAngle value=\"" + value + "\"/><Width value=\"" + value +
                     "\"/><Height value=\"" + value + "\"/>");
    EmitterSettings settings;
    ReadEmitterSettings(xml.Element(), settings);
    EXPECT_TRUE(Finite(settings.SpawnOffset));
    EXPECT_TRUE(Finite(settings.SpawnDir));
    EXPECT_TRUE(Finite(settings.Gravity));
    EXPECT_TRUE(std::isfinite(settings.Mass));
    EXPECT_TRUE(std::isfinite(settings.SpanAngle));
    EXPECT_TRUE(std::isfinite(settings.Width));
    EXPECT_TRUE(std::isfinite(settings.Height));
    // Three vectors with one bad component each, plus mass, span angle, width and height, make 7.
    EXPECT_EQ(Logs.ErrorCount("which is no finite number"), 7);
}

// The generator goes by position, so its names must stay in the order of the values. They are
// spelled out because a test name may not contain the minus sign of "-inf".
INSTANTIATE_TEST_SUITE_P(NoNumbers, FiniteParamsTest, ::testing::Values("nan", "inf", "-inf"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0   ? "Nan"
                                                : info.index == 1 ? "Inf"
                                                                  : "MinusInf");
                         });
} // namespace
