// Picture files (PNG and what else stb_image reads) on any bytes: the size check before
// decoding, and the decoding.

#include "platform/graphics/ImageFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NPlatform::SImageRGBA image;
    std::string why;
    NPlatform::DecodeImage(KovFuzz::Bytes(data, size), image, why);
    return 0;
}
