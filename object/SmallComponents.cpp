// The out-of-line parts of the small data components (health, paint).

#include "object/HealthComponent.h"
#include "object/PaintComponent.h"
#include "platform/Random.h"

#include <algorithm>

namespace NObject
{
void CBasicHealthComponent::AddHealth(int32_t delta)
{
    // The sum is made in 64 bits so a large delta cannot overflow before the clamp: at 80 of 100,
    // +50 gives 100 and -200 gives 0.
    const int64_t sum = static_cast<int64_t>(Health_) + delta;
    Health_ = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(sum, 0), MaxHealth_));
}

CPaintComponent::CPaintComponent(float scaleX, float scaleY, std::vector<std::string> splatTextures)
    : ScaleX_(scaleX), ScaleY_(scaleY), SplatTextures_(std::move(splatTextures)),
      NameCount_(static_cast<uint8_t>(SplatTextures_.size() % 256))
{
}

std::string CPaintComponent::PickRandomTexture() const
{
    return PickTexture(NPlatform::Rand());
}

std::string CPaintComponent::PickTexture(int random) const
{
    if (NameCount_ == 0)
    {
        return {};
    }
    // The clamped draw keeps the index below NameCount_: with 3 names, 32767 gives 98301 / 32768 =
    // 2, the last one, and 10922 still gives 0.
    const int index = NameCount_ * std::clamp(random, 0, 32767) / 32768;
    return SplatTextures_[index];
}
} // namespace NObject
