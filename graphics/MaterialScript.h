#pragma once
// The text of a material file, read into statements. Applying them to effects (parameter
// blocks, techniques, textures, targets) is CMaterial's job; this is only the reading, so
// that the format's rules can be held to a table of cases.
//
// The file is a sequence of words separated by white space. A word containing "//" starts
// a comment to the end of its line. Keywords are exact and case-sensitive; unknown words
// are skipped, and logged once per file ("Material <file>: Unknown token", the first with
// its line, and how many). Reading stops at the end of the text or where a number cannot be
// read.

#include <string>
#include <vector>

namespace NGraphics
{
enum class MaterialOp
{
    Shader,       // name: effect file
    Begin,        //
    Technique,    // name: technique
    Float,        // name: parameter; values[0]
    Float3,       // name: parameter; values[0..2]
    Float4,       // name: parameter; values[0..3]
    Float4x4,     // name: parameter; values[0..15], row order
    Texture,      // name: parameter; value: texture file
    RenderTarget, // name: target name ("NULL": none)
    RtTexture,    // name: parameter; value: target name
    End,          //
};

struct MaterialStatement
{
    MaterialOp op = MaterialOp::Begin;
    std::string name;
    std::string value;
    // Components a value word does not supply are 0 for vectors and the identity's for
    // matrices.
    float values[16] = {};
    int line = 0;
};

struct MaterialScript
{
    std::vector<MaterialStatement> statements;
};

// name: the file, for the log (empty for text of no file).
MaterialScript ParseMaterialText(const std::string& text, const std::string& name = {});
// False (with "Material: Unable to open file" logged) when the file cannot be read; the
// script is then empty.
bool ParseMaterialFile(const std::string& gamePath, MaterialScript& out);

// A value word such as <1,0.5,0>: its first character is skipped; each ',' or '>' ends a
// value read like atof from the text after the first character or the previous delimiter;
// text after the last delimiter is ignored. At most max values; returns how many were read.
int ParseValueWord(const std::string& word, float* out, int max);
} // namespace NGraphics
