#include "ProductWebLinks.h"

#include <optional>

#ifndef KALVOR_WEBSITE_ADDRESS
 #define KALVOR_WEBSITE_ADDRESS "https://www.kalvor.invalid/multiband-compressor"
#endif

#ifndef KALVOR_UPDATE_ADDRESS
 #define KALVOR_UPDATE_ADDRESS "https://www.kalvor.invalid/update?product="
#endif

namespace
{
    struct Override
    {
        juce::CriticalSection lock;
        std::optional<ProductWebLinks> links;
    };

    Override& getOverride()
    {
        static Override instance;
        return instance;
    }
}

ProductWebLinks ProductWebLinks::getBuildLinks()
{
    return { juce::String::fromUTF8 (KALVOR_WEBSITE_ADDRESS), juce::String::fromUTF8 (KALVOR_UPDATE_ADDRESS) };
}

ProductWebLinks ProductWebLinks::get()
{
    auto& o = getOverride();
    const juce::ScopedLock sl (o.lock);
    return o.links.has_value() ? *o.links : getBuildLinks();
}

void ProductWebLinks::setForTesting (const ProductWebLinks& links)
{
    auto& o = getOverride();
    const juce::ScopedLock sl (o.lock);
    o.links = links;
}

void ProductWebLinks::clearTestOverride()
{
    auto& o = getOverride();
    const juce::ScopedLock sl (o.lock);
    o.links.reset();
}
