#pragma once

#include <juce_core/juce_core.h>

#include <cstring>
#include <string>

namespace TestText
{
    /** A text repeated a number of times, for oversized and deeply nested input. */
    inline juce::String repeat (const char* text, int times)
    {
        // Built as a std::string: appending to a juce::String measures it again each time.
        std::string result;
        result.reserve ((size_t) times * std::strlen (text));

        for (int i = 0; i < times; ++i)
            result += text;

        return juce::String::fromUTF8 (result.data(), (int) result.size());
    }
}
