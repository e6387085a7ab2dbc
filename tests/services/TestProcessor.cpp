/*
 * Builds the test processor on the maker's plug-in base from the product description, an empty
 * second argument and preset locations. All preset folders and the init preset sit under one
 * folder in the test data home.
 */
#include "TestProcessor.h"

#include "OrynProductInfo.h"
#include "TestFolders.h"

namespace oryn::test
{
namespace
{
    mv::pluginCore::PresetLocations makeLocations()
    {
        const auto base = TestFolders::dataHome().getChildFile ("services-presets");
        mv::pluginCore::PresetLocations locations;
        locations.factoryFolder = base.getChildFile ("factory");
        locations.userFolder = base.getChildFile ("user");
        locations.designerFolder = base.getChildFile ("designer");
        locations.initPresetFile = locations.factoryFolder.getChildFile ("Init.mvpreset");
        locations.extension = ".mvpreset";
        locations.makerName = OrynProductInfo::get().makerName;
        return locations;
    }
} // namespace

TestProcessor::TestProcessor()
    : PluginProcessor (OrynProductInfo::get(), {}, makeLocations())
{
}
} // namespace oryn::test
