// The DDS reader (the sky cube) on any bytes.

#include "platform/graphics/DdsReader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NPlatform::DdsImage image;
    std::string error;
    NPlatform::ReadDds(KovFuzz::Bytes(data, size), image, error);
    return 0;
}
