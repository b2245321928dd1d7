#pragma once

#include <cstdint>

/** A parameter index with a flag (the band attack and release pairs). */
struct ParameterIndexFlag
{
    int64_t index = 0;
    bool flag = false;
};
