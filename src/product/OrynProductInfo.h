#pragma once

#include "processor/ProductInfo.h"

/** Oryn's description for the shared layer: names, version, translations and fonts. */
namespace OrynProductInfo
{
const mv::pluginCore::ProductInfo& get();
} // namespace OrynProductInfo
