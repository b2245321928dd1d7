/*
 * Supplies the service and link addresses. The defaults come from macros that a compile definition
 * of the same name replaces, and a process-wide optional override set by tests replaces all six at
 * once. Every accessor takes the store's lock, so tests may set or clear the override while other
 * threads read it.
 */
#include "WebServiceConfig.h"

#include <optional>

#ifndef KALVOR_VERSION_ADDRESS
 #define KALVOR_VERSION_ADDRESS "https://updates.kalvor.invalid/version"
#endif
#ifndef KALVOR_MESSAGE_ADDRESS
 #define KALVOR_MESSAGE_ADDRESS "https://updates.kalvor.invalid/message"
#endif
#ifndef KALVOR_QUERY_PARAMETER
 #define KALVOR_QUERY_PARAMETER "product"
#endif
#ifndef KALVOR_PACK_DOWNLOAD_PREFIX
 #define KALVOR_PACK_DOWNLOAD_PREFIX "https://packs.kalvor.invalid/"
#endif
#ifndef KALVOR_WEBSITE_ADDRESS
 #define KALVOR_WEBSITE_ADDRESS "https://www.kalvor.invalid/multiband-compressor"
#endif
#ifndef KALVOR_UPDATE_ADDRESS
 #define KALVOR_UPDATE_ADDRESS "https://www.kalvor.invalid/update?product="
#endif

namespace
{
    struct OverrideStore
    {
        juce::CriticalSection lock;
        std::optional<WebServiceAddresses> addresses;
    };

    OverrideStore& getOverrideStore()
    {
        // A function-local static is built on its first use, so the store exists before any caller
        // reaches it.
        static OverrideStore store;
        return store;
    }
}

WebServiceAddresses WebServiceConfig::getBuildAddresses()
{
    // The braces fill the fields in declaration order: version, message, query parameter, pack
    // prefix, website, update prefix.
    return { juce::String::fromUTF8 (KALVOR_VERSION_ADDRESS),
             juce::String::fromUTF8 (KALVOR_MESSAGE_ADDRESS),
             juce::String::fromUTF8 (KALVOR_QUERY_PARAMETER),
             juce::String::fromUTF8 (KALVOR_PACK_DOWNLOAD_PREFIX),
             juce::String::fromUTF8 (KALVOR_WEBSITE_ADDRESS),
             juce::String::fromUTF8 (KALVOR_UPDATE_ADDRESS) };
}

WebServiceAddresses WebServiceConfig::getAddresses()
{
    auto& store = getOverrideStore();
    const juce::ScopedLock sl (store.lock);

    // The whole struct is copied out while the lock is held, so a caller never sees a
    // half-replaced set.
    if (store.addresses.has_value())
        return *store.addresses;

    return getBuildAddresses();
}

void WebServiceConfig::setAddressesForTesting (const WebServiceAddresses& addresses)
{
    auto& store = getOverrideStore();
    const juce::ScopedLock sl (store.lock);
    store.addresses = addresses;
}

void WebServiceConfig::clearTestOverride()
{
    auto& store = getOverrideStore();
    const juce::ScopedLock sl (store.lock);
    store.addresses.reset();
}

bool WebServiceConfig::isTestOverrideActive()
{
    auto& store = getOverrideStore();
    const juce::ScopedLock sl (store.lock);
    // WebAddress::isSafeToOpen reads this to allow plain-HTTP loopback links.
    return store.addresses.has_value();
}
