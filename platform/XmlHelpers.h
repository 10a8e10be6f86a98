#pragma once
// Small XML helpers shared by every reader of the game's data files (object definitions,
// levels, behaviours). Numbers stand in an attribute named "value"; a vector is three
// child elements "x", "y" and "z".

#include "core/NMathTypes.h"

#include <string>

class TiXmlDocument;
class TiXmlElement;

// Loads the file into document and returns its first element; null when the file does not
// load (missing, unreadable, malformed) or holds no element. The path may use backslashes
// and any letter case.
TiXmlElement* LoadXmlRoot(const std::string& path, TiXmlDocument& document);

// (x, y, z) from the float attribute "value" of the children "x", "y", "z"; a missing child
// or attribute reads as 0, and a null element gives the zero vector.
NMath::Vector3 ReadXmlVector(const TiXmlElement* element);

// True exactly when the element's text is "true" (case-sensitive); null gives false.
bool ReadXmlBool(const TiXmlElement* element);

// The "value" attribute as a number, or fallback when the element or attribute is missing
// or does not hold a number.
float ReadXmlFloat(const TiXmlElement* element, float fallback = 0.0f);
int ReadXmlInt(const TiXmlElement* element, int fallback = 0);

// The element's text, or an empty string for null or an element without text.
std::string ReadXmlText(const TiXmlElement* element);
