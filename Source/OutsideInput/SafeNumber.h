#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/**
    The one reader of decimal numbers written outside the plug-in: values in preset files and
    host chunks, numbers typed into the control editor, command-line arguments.

    JUCE's own reader multiplies an int by ten for every exponent digit, so a long run of
    exponent digits is undefined behaviour. This reader checks the form first and converts with
    std::from_chars, exactly and whatever the C locale.

    The whole text must be one number: an optional sign, digits with an optional decimal point
    (at least one digit in all), and an optional exponent (e or E, an optional sign, at least
    one digit). A magnitude beyond a double's range reads as an infinity and one below its
    smallest as zero, as JUCE's reader gives: callers that need a finite value check for it.
    Anything else (white space, text before or after the number, hex, "inf", "nan", more than
    maxLength characters) gives no value.
*/
struct SafeNumber
{
    /** Longest text read: far beyond any number this product writes. */
    static constexpr int maxLength = 400;

    static std::optional<double> parse (const juce::String& text);

    /** Reads the number a typed text starts with, as a person types one: white space, an
        optional sign (the minus sign U+2212 too), digits with an optional decimal point and an
        optional exponent; whatever follows (a unit, say) is ignored. Empty when the text does
        not start with a number. */
    static std::optional<double> parseLeading (const juce::String& text);
};
