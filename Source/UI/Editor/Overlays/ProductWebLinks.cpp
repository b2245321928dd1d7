/*
 * Copies the configured web-site address and update prefix into a ProductWebLinks value.
 */
#include "ProductWebLinks.h"
#include "WebServiceConfig.h"

ProductWebLinks ProductWebLinks::get()
{
    const auto addresses = WebServiceConfig::getAddresses();
    return { addresses.websiteAddress, addresses.updateAddressPrefix };
}
