// Fuzzes the reading of a level file (the bytes are the whole file): TinyXML parses it, and
// every element of the root goes through the record reader the level loader uses, in the
// loader's order. What the loader then makes of a record needs the game's factory, so here
// the records are only checked: names joined to asset folders are safe, quaternions are unit
// length, and the objects the groups would make are counted against the level's cap the way
// the loader counts them.

#include "game/LevelRecords.h"
#include "platform/XmlHelpers.h"
#include "tests/fuzz/FuzzSupport.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
const std::string kWhere = "fuzz.xml";

void CheckAssetName(const std::optional<std::string>& name)
{
    if (name && !NLevel::IsSafeAssetName(*name))
    {
        std::abort();
    }
}

class CCheckingElements final : public NLevel::ILevelElements
{
public:
    void OnObject(const TiXmlElement& element) override
    {
        NLevel::SObjectRecord record;
        if (!NLevel::ReadObjectRecord(element, record, kWhere))
        {
            return;
        }
        CheckAssetName(record.Texture);
        if (record.HasAmbientSound && !NLevel::IsSafeAssetName(record.AmbientSound))
        {
            std::abort();
        }
        if (record.Rotation)
        {
            const NMath::Quaternion& q = *record.Rotation;
            const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            if (!(std::fabs(length - 1.0f) < 1e-3f))
            {
                std::abort();
            }
        }
        Take(1);
    }
    void OnSpawnPoint(const TiXmlElement& element) override
    {
        NLevel::ReadSpawnPointRecord(element, kWhere);
    }
    void OnMusic(const TiXmlElement& element) override
    {
        for (const std::string& song : NLevel::ReadMusicRecord(element, kWhere))
        {
            CheckAssetName(song);
        }
    }
    void OnDeathSphere(const TiXmlElement& element) override
    {
        NLevel::ReadDeathSphereRecord(element);
    }
    void OnLight(const TiXmlElement& element) override { NLevel::ReadLightRecord(element); }
    void OnCheckPoint(const TiXmlElement& element) override
    {
        NLevel::ReadCheckPointRecord(element);
        Take(1);
    }
    void OnMode(const TiXmlElement& element) override
    {
        if (const std::optional<std::int32_t> mode = NLevel::ReadModeRecord(element))
        {
            if (*mode != 0 && *mode != 1)
            {
                std::abort();
            }
        }
    }
    void OnTimeLimit(const TiXmlElement& element) override
    {
        if (const std::optional<float> seconds = NLevel::ReadTimeLimitRecord(element))
        {
            if (!(*seconds > 0.0f))
            {
                std::abort();
            }
        }
    }
    void OnSkybox(const TiXmlElement& element) override
    {
        if (const auto names = NLevel::ReadSkyboxRecord(element, kWhere))
        {
            if (names->size() != 6)
            {
                std::abort();
            }
            for (const std::string& name : *names)
            {
                CheckAssetName(name);
            }
        }
    }
    void OnGroup(const TiXmlElement& element) override
    {
        const NLevel::SGroupRecord group = NLevel::ReadGroupRecord(element, kWhere);
        if (group.Kind != NLevel::SGroupRecord::None)
        {
            Take(group.Total());
        }
    }

private:
    // Counts as the loader does: the cap stops a group however large it claims to be.
    void Take(std::uint64_t count)
    {
        Made_ += std::min<std::uint64_t>(count, NLevel::kMaxLevelObjects - Made_);
    }

    std::uint64_t Made_ = 0;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KovFuzz::QuietReports();
    return 0;
}

// The text is parsed as the game parses its files (nesting checked first).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument document;
    std::string why;
    const TiXmlElement* root = ParseXmlRoot(text, kWhere, document, why);
    if (!root)
    {
        return 0;
    }
    NLevel::ReadLevelNameRecord(*root);
    CCheckingElements elements;
    NLevel::VisitLevelElements(*root, elements);
    return 0;
}
