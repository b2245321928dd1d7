/*
 * Construction reserves both bus lists; destruction is the default.
 */
#include "FilterDSPKernel.h"

FilterDSPKernel::FilterDSPKernel()
{
    inputBuses.reserve (maxBuses);
    outputBuses.reserve (maxBuses);
}

FilterDSPKernel::~FilterDSPKernel() = default;
