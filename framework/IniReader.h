#pragma once
// The line reader of the settings file: gives the next line that holds a setting, with every
// space removed, skipping empty lines and lines that begin with ";" or "[".

#include <fstream>
#include <string>

class CIniReader
{
public:
    // Closes an open file first; opens the file for reading only (the settings file is never
    // written, and a read-only file or folder must still work). True when it is open.
    bool Open(const std::string& path);
    // The next setting line. At the end of the file (or when reading fails) the last line
    // read is returned whatever it holds, often empty; the line feed and a carriage return
    // before it are not part of the line.
    std::string NextLine();
    // The file is open and can be read on.
    bool Good() const { return Stream_.is_open() && Stream_.good(); }

private:
    std::ifstream Stream_;
};
