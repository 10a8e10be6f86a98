// Reading material files: every keyword, value words, comments, bad words logged.

#include "graphics/MaterialScript.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace NGraphics;

TEST(MaterialScript, ReadsEveryKeyword)
{
    LogCapture log;
    const MaterialScript s =
        ParseMaterialText("shader CelShader.fx\n"
                          "begin\n"
                          "technique Cel\n"
                          "float Shininess 2.5\n"
                          "float3 Tint <1,0.5,0>\n"
                          "float4 Rim <0.1,0.2,0.3,0.4>\n"
                          "float4x4 Warp <1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16>\n"
                          "texture DiffuseTex wall.png\n"
                          "rendertarget Glow\n"
                          "rttexture GlowTex Glow\n"
                          "rendertarget NULL\n"
                          "end\n");
    const MaterialOp ops[] = {
        MaterialOp::Shader,    MaterialOp::Begin,        MaterialOp::Technique,
        MaterialOp::Float,     MaterialOp::Float3,       MaterialOp::Float4,
        MaterialOp::Float4x4,  MaterialOp::Texture,      MaterialOp::RenderTarget,
        MaterialOp::RtTexture, MaterialOp::RenderTarget, MaterialOp::End};
    ASSERT_EQ(s.statements.size(), std::size(ops));
    for (std::size_t i = 0; i < std::size(ops); ++i)
    {
        EXPECT_EQ(s.statements[i].op, ops[i]) << i;
        EXPECT_EQ(s.statements[i].line, int(i) + 1);
    }
    EXPECT_EQ(s.statements[0].name, "CelShader.fx");
    EXPECT_EQ(s.statements[2].name, "Cel");
    EXPECT_EQ(s.statements[3].name, "Shininess");
    EXPECT_FLOAT_EQ(s.statements[3].values[0], 2.5f);
    EXPECT_FLOAT_EQ(s.statements[4].values[1], 0.5f);
    EXPECT_FLOAT_EQ(s.statements[5].values[3], 0.4f);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_FLOAT_EQ(s.statements[6].values[i], float(i + 1));
    }
    EXPECT_EQ(s.statements[7].name, "DiffuseTex");
    EXPECT_EQ(s.statements[7].value, "wall.png");
    EXPECT_EQ(s.statements[8].name, "Glow");
    EXPECT_EQ(s.statements[9].value, "Glow");
    EXPECT_EQ(s.statements[10].name, "NULL");
    EXPECT_EQ(log.Count("Material:"), 0);
}

TEST(MaterialScript, ValueWords)
{
    struct Case
    {
        const char* word;
        int max, count;
        float values[4];
    };
    const Case cases[] = {
        {"<1,2,3>", 3, 3, {1, 2, 3}},
        {"(1,2,3)", 3, 2, {1, 2}},           // no closing '>': the last value is lost
        {"<1,2,3,4,5>", 3, 3, {1, 2, 3}},    // further delimiters ignored
        {"x7>", 4, 1, {7}},                  // the first character is skipped whatever it is
        {"<a,2.5e1,-1>", 3, 3, {0, 25, -1}}, // atof: no number gives 0
        {"<1.5abc,2>tail", 3, 2, {1.5f, 2}}, // leading number only; text after the end ignored
        {"<>", 3, 1, {0}},
        {"", 3, 0, {}},
    };
    for (const Case& c : cases)
    {
        float out[4] = {-9, -9, -9, -9};
        EXPECT_EQ(ParseValueWord(c.word, out, c.max), c.count) << c.word;
        for (int i = 0; i < c.count; ++i)
        {
            EXPECT_FLOAT_EQ(out[i], c.values[i]) << c.word << " " << i;
        }
        if (c.count < 4)
        {
            EXPECT_EQ(out[c.count], -9.0f) << c.word; // nothing past what was read
        }
    }
    // Missing components: 0 for vectors, the identity's for matrices.
    const MaterialScript s = ParseMaterialText("float4 V (1,2,3)\nfloat4x4 M <2>");
    ASSERT_EQ(s.statements.size(), 2u);
    EXPECT_FLOAT_EQ(s.statements[0].values[1], 2.0f);
    EXPECT_FLOAT_EQ(s.statements[0].values[2], 0.0f);
    EXPECT_FLOAT_EQ(s.statements[1].values[0], 2.0f);
    EXPECT_FLOAT_EQ(s.statements[1].values[5], 1.0f);
    EXPECT_FLOAT_EQ(s.statements[1].values[1], 0.0f);
}

TEST(MaterialScript, CommentsUnknownWordsAndStops)
{
    LogCapture log;
    const MaterialScript s = ParseMaterialText("// a whole-line comment with shader words end\n"
                                               "shader A.fx // trailing comment begin\n"
                                               "abc//x begin end\n"
                                               "Begin bogus\n"
                                               "begin\n"
                                               "end");
    ASSERT_EQ(s.statements.size(), 3u);
    EXPECT_EQ(s.statements[0].op, MaterialOp::Shader);
    EXPECT_EQ(s.statements[1].op, MaterialOp::Begin);
    EXPECT_EQ(s.statements[1].line, 5);
    // "Begin" and "bogus", told once with the first and the count.
    EXPECT_EQ(log.Count("ERROR: Material: Unknown token"), 1);
    EXPECT_EQ(log.Count("Unknown token \"Begin\" on line 4; 2 unknown words skipped in all"), 1);

    // A "float" whose number cannot be read stops the reading, with a message.
    const MaterialScript stop = ParseMaterialText("shader A.fx\nfloat P notanumber\nend");
    EXPECT_EQ(stop.statements.size(), 1u);
    EXPECT_EQ(log.Count("Material: Unable to read number"), 1);
    // What follows the number in its word is read as the next word ("1.5e" would be taken
    // for an exponent, as stream extraction does, and fail).
    const MaterialScript glued = ParseMaterialText("float P 1.5begin");
    ASSERT_EQ(glued.statements.size(), 2u);
    EXPECT_EQ(glued.statements[1].op, MaterialOp::Begin);
    // A statement cut off by the end of the file is dropped.
    EXPECT_TRUE(ParseMaterialText("texture DiffuseTex").statements.empty());
}

TEST(MaterialScript, MissingFileIsLoggedAndEmpty)
{
    LogCapture log;
    MaterialScript s;
    s.statements.resize(2);
    EXPECT_FALSE(ParseMaterialFile("Assets/Materials\\NoSuchMaterial.txt", s));
    EXPECT_TRUE(s.statements.empty());
    EXPECT_EQ(log.Count("Material: Unable to open file Assets/Materials\\NoSuchMaterial.txt"), 1);
}

TEST(MaterialScript, AGarbageFileIsToldOnceWithItsName)
{
    // 74 unknown words gave 74 lines without the file's name or a line.
    std::string garbage;
    for (int i = 0; i < 74; ++i)
    {
        garbage += "junk" + std::to_string(i) + (i % 5 == 4 ? "\n" : " ");
    }
    LogCapture log;
    const MaterialScript s = ParseMaterialText("\n" + garbage + "begin end", "Odd.txt");
    EXPECT_EQ(s.statements.size(), 2u);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count("Material Odd.txt: Unknown token \"junk0\" on line 2; 74 unknown words "
                        "skipped in all"),
              1);
    log.Clear();
    ParseMaterialText("shader A.fx\nfloat Scale oops\n", "Odd.txt");
    EXPECT_EQ(log.Count("Material Odd.txt: Unable to read number: \"float Scale\" on line 2"), 1);
}
