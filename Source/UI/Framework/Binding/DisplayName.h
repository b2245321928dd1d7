#pragma once

#include <string>

/**
    The display label of a parameter identifier: a space before every
    upper-case letter except the first character, then all upper case
    ("LowBandAttack" gives "LOW BAND ATTACK").
*/
std::string toDisplayName (const std::string& identifier);

/** The text upper-cased character by character with the C locale's rules. */
std::string toUpperCaseText (const std::string& text);
