/*
 * Hands the input to the fetch code as a raw HTTP reply. One static loopback server, kept until
 * FuzzEntries::shutDown, answers with the bytes, and HttpFetcher fetches from it under the
 * start-up query's limits. A successful body that decodes as text goes to both of
 * StartupWebQuery's readers. Outcome::broken means a success with a status other than 200, or a
 * failure that still left bytes in the body.
 */
#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "LoopbackReplyServer.h"

#include "HttpFetcher.h"
#include "SafeText.h"
#include "StartupWebQuery.h"

#include <memory>

FuzzEntries::Outcome FuzzEntries::webReply (const std::uint8_t* data, std::size_t size)
{
    static const auto server = []
    {
        auto s = std::make_shared<LoopbackReplyServer>();
        FuzzSupport::keepUntilShutDown (s);
        return s.get();
    }();

    if (server->getPort() == 0)
        return Outcome::broken;

    server->setReply (std::string (reinterpret_cast<const char*> (data), size));

    // As the start-up query fetches its texts (a redirect comes back here, to the same reply).
    HttpFetcher fetcher;
    HttpFetcher::Options options;
    options.connectTimeoutMs = 2000;
    options.overallTimeoutMs = 5000;
    options.maxBytes = StartupWebQuery::maxMessageBytes;

    juce::MemoryBlock body;
    const auto address = "http://127.0.0.1:" + juce::String (server->getPort()) + "/message?product=fuzz";
    const auto result = fetcher.fetchToMemory (address, options, body);

    if ((result.ok && result.statusCode != 200) || (! result.ok && body.getSize() != 0))
        return Outcome::broken;

    if (! result.ok)
        return Outcome::refused;

    const auto text = SafeText::fromBytes (body);

    if (! text.has_value())
        return Outcome::refused;

    StartupWebQuery::acceptVersionText (*text);
    StartupWebQuery::acceptMessageText (*text);
    return Outcome::accepted;
}
