// Sound files (WAV and MP3 through libsndfile) decoded whole, as the sound engine loads a
// sound, on any bytes. The first byte picks the file's extension (even: ".wav", odd: ".mp3",
// the two the game's sounds use); the rest is the file.

#include "platform/audio/SoundFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    static KovFuzz::CInputFile wav(".wav");
    static KovFuzz::CInputFile mp3(".mp3");
    KovFuzz::CInputFile& file = (data[0] & 1) ? mp3 : wav;
    NPlatform::SDecodedSound sound;
    std::string why;
    NPlatform::ReadSoundFile(file.Write(data + 1, size - 1), sound, &why);
    return 0;
}
