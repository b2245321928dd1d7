/*
 * Builds display labels from identifiers by inserting a space before each inner capital and
 * upper-casing the result.
 */
#include "DisplayName.h"

#include <cctype>

std::string toUpperCaseText (const std::string& text)
{
    std::string result (text);

    for (auto& c : result)
        c = (char) std::toupper ((unsigned char) c);

    return result;
}

std::string toDisplayName (const std::string& identifier)
{
    std::string spaced;
    // Twice the length is at least the worst case, a space before every character but the first.
    spaced.reserve (identifier.size() * 2);

    for (size_t i = 0; i < identifier.size(); ++i)
    {
        // The unsigned char cast keeps std::isupper defined for negative char values.
        const auto c = (unsigned char) identifier[i];

        if (i > 0 && std::isupper (c))
            spaced.push_back (' ');

        spaced.push_back ((char) c);
    }

    return toUpperCaseText (spaced);
}
