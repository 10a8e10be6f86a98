#pragma once
// Small XML helpers shared by every reader of the game's data files (object definitions,
// levels, behaviours). Numbers stand in an attribute named "value"; a vector is three
// child elements "x", "y" and "z".
//
// Files are read whole into a string padded with NULs and parsed from there (TinyXML's own
// file reading can run past its buffer on a file that ends inside a UTF-8 sequence), after
// their nesting depth is checked (TinyXML's parser recurses once per level). Numbers are read
// strictly: the whole text must be a finite number of the type asked for; what is not is
// reported with the file and line, and read like a missing value.

#include "core/NMathTypes.h"

#include <string>

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

// Elements nested deeper than this are refused before parsing.
inline constexpr int kMaxXmlDepth = 256;

// Loads the file into document and returns its first element; null when the file does not
// load (missing, not a file, unreadable, nested too deep, malformed) or holds no element, and
// why then says which (a parse error with its row and column). The path may use backslashes
// and any letter case. The document's value is the path, for the reports below.
TiXmlElement* LoadXmlRoot(const std::string& path, TiXmlDocument& document, std::string& why);
TiXmlElement* LoadXmlRoot(const std::string& path, TiXmlDocument& document);
// The same for text already in memory (named for the reports); the text need not end in a
// NUL.
TiXmlElement* ParseXmlRoot(const std::string& text, const std::string& name,
                           TiXmlDocument& document, std::string& why);

// The deepest nesting of elements in the text (an estimate that never counts too few).
int XmlNestingDepth(const std::string& text);

// "<file> line <row>" for the node (the file as LoadXmlRoot named its document).
std::string DescribeXmlPlace(const TiXmlNode* node);

// How a number attribute of an element reads.
enum class EXmlNumber
{
    Missing, // no element, or no such attribute
    Number,  // the whole text a finite number of the type
    Bad,     // anything else: junk after the digits, NaN, infinity, out of range
};
// value changes only for Number; text (when given) gets the attribute's text.
EXmlNumber QueryXmlFloat(const TiXmlElement* element, const char* attribute, float& value,
                         std::string* text = nullptr);
EXmlNumber QueryXmlInt(const TiXmlElement* element, const char* attribute, int& value,
                       std::string* text = nullptr);
// Whole-text conversions behind the two (surrounding white space allowed).
bool ParseWholeFloat(const std::string& text, float& value);
bool ParseWholeInt(const std::string& text, int& value);

// (x, y, z) from the float attribute "value" of the children "x", "y", "z"; a missing child
// or attribute reads as 0, and a null element gives the zero vector.
NMath::Vector3 ReadXmlVector(const TiXmlElement* element);

// True exactly when the element's text is "true" (case-sensitive); null gives false.
bool ReadXmlBool(const TiXmlElement* element);

// The "value" attribute as a number, or fallback when the element or attribute is missing;
// a value that is no number of the type is logged (file, line, text) and gives fallback too.
float ReadXmlFloat(const TiXmlElement* element, float fallback = 0.0f);
int ReadXmlInt(const TiXmlElement* element, int fallback = 0);

// The element's text, or an empty string for null or an element without text.
std::string ReadXmlText(const TiXmlElement* element);
