// Material files read into statements, on any bytes.

#include "graphics/MaterialScript.h"
#include "tests/fuzz/FuzzSupport.h"

// Passes each input through a file to the parser and checks nothing afterwards, so only a crash or
// sanitizer report fails.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KovFuzz::QuietReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static, so one file object serves every input.
    static KovFuzz::CInputFile file(".txt");
    NGraphics::MaterialScript script;
    NGraphics::ParseMaterialFile(file.Write(data, size), script);
    return 0;
}
