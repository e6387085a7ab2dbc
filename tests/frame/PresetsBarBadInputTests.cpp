/*
 * Tests the presets bar against awkward preset folders: five thousand files, names beyond ASCII,
 * symbolic-link loops, a file deleted after the menu was built, and a sub-folder nobody may read.
 * Each test writes files into the user folder of the PresetsBarTest fixture and builds a bar with
 * makeBar. Where speed matters, the test times one rebuildMenu against a one-second limit and
 * prints the figure. It then checks what was listed and its order, what choosing or stepping
 * loads, and what the name button shows.
 */
#include "PresetsBarTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace oryn::test;
using Bar = mv::pluginCore::PresetsBar;

namespace
{
// Wall-clock time of a single rebuildMenu call, measured with the high-resolution millisecond
// counter. It counts everything that call does and any other load on the machine.
double millisecondsToBuild (Bar& bar)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    bar.rebuildMenu();
    return juce::Time::getMillisecondCounterHiRes() - start;
}

// Well under a second, on a machine shared with other builds.
constexpr double menuBuildLimitMs = 1000.0;
} // namespace

TEST_F (PresetsBarTest, MenuOfFiveThousandPresetsBuildsWellUnderASecond)
{
    constexpr int numPresets = 5000;
    const auto text = presetText ({ { OrynParamIDs::size, "10" } });
    for (int i = 0; i < numPresets; ++i)
        ASSERT_TRUE (userFolder().getChildFile ("Preset " + juce::String (i) + ".mvpreset").replaceWithText (text));

    auto bar = makeBar();
    const auto ms = millisecondsToBuild (*bar);
    std::cout << "[ measure  ] menu of " << numPresets << " presets built in " << ms << " ms" << std::endl;
    EXPECT_LT (ms, menuBuildLimitMs);
    ASSERT_EQ (bar->getPresetFiles().size(), numPresets);
    // Natural order: "Preset 9" before "Preset 10".
    EXPECT_EQ (juce::File (bar->getPresetFiles()[9]).getFileNameWithoutExtension(), "Preset 9");
    EXPECT_EQ (juce::File (bar->getPresetFiles()[10]).getFileNameWithoutExtension(), "Preset 10");

    // Loads the last preset, then steps forward: stepping must wrap round to the first, "Preset
    // 0".
    manager().loadPreset (juce::File (bar->getPresetFiles()[numPresets - 1]));
    bar->stepPreset (1);
    EXPECT_EQ (currentName(), "Preset 0");
}

TEST_F (PresetsBarTest, NonAsciiNamesAreListedLoadedAndShown)
{
    // Names with multi-byte UTF-8 characters and one with a tab. Each must be found in the menu by
    // its exact text, loaded when chosen, and shown unchanged on the name button.
    const juce::String names[] = { juce::CharPointer_UTF8 ("Cath\xc3\xa9"
                                                           "drale"),
                                   juce::CharPointer_UTF8 ("\xe5\xa4\xa7\xe5\xba\x81"),
                                   juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb9 Keys"),
                                   "Tab\there" };
    for (const auto& name : names)
        writePreset (user (name));

    auto bar = makeBar();
    const auto items = flattenMenu (bar->getMenu());
    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        const auto* item = find (items, name);
        ASSERT_NE (item, nullptr);
        bar->menuItemChosen (item->id);
        bar->deliverPendingUpdates();
        EXPECT_EQ (bar->getNameButton().getButtonText(), name);
    }
}

TEST_F (PresetsBarTest, SymbolicLinkLoopNeitherHangsNorCrashes)
{
    // "Loop/Again" points at its own parent and "Up" points at the user folder, making two cycles.
    // Only one real file lies under them.
    writePreset (user ("Loop/Inside"));
    ASSERT_EQ (symlink (userFolder().getChildFile ("Loop").getFullPathName().toRawUTF8(),
                        userFolder().getChildFile ("Loop/Again").getFullPathName().toRawUTF8()),
               0);
    ASSERT_EQ (symlink (userFolder().getFullPathName().toRawUTF8(),
                        userFolder().getChildFile ("Up").getFullPathName().toRawUTF8()),
               0);

    // A link to a folder elsewhere is no loop: its presets are listed.
    writePreset (TestFolders::root().getChildFile ("shared-library/Linked.mvpreset"));
    ASSERT_EQ (symlink (TestFolders::root().getChildFile ("shared-library").getFullPathName().toRawUTF8(),
                        userFolder().getChildFile ("Shared").getFullPathName().toRawUTF8()),
               0);

    auto bar = makeBar();
    const auto ms = millisecondsToBuild (*bar);
    std::cout << "[ measure  ] menu over a symbolic-link loop built in " << ms << " ms, "
              << bar->getPresetFiles().size() << " items" << std::endl;
    EXPECT_LT (ms, menuBuildLimitMs);
    juce::StringArray expected;
    expected.add (userFolder().getChildFile ("Loop/Inside.mvpreset").getFullPathName());
    expected.add (userFolder().getChildFile ("Shared/Linked.mvpreset").getFullPathName());
    // Each file is listed once: the looping paths add no second copy of "Inside", and the linked
    // folder elsewhere adds "Linked".
    EXPECT_EQ (bar->getPresetFiles(), expected);

    bar->stepPreset (1);
    // The first listed file is Loop/Inside, so stepping forward lands on "Inside".
    EXPECT_EQ (currentName(), "Inside");
}

TEST_F (PresetsBarTest, VanishedFileLoadsNothingAndTheCurrentPresetStays)
{
    const auto kept = writePreset (user ("Kept"), 20.0f);
    const auto gone = writePreset (user ("Gone"), 60.0f);
    auto bar = makeBar();
    manager().loadPreset (kept);
    bar->rebuildMenu();

    const auto items = flattenMenu (bar->getMenu());
    const auto* goneItem = find (items, "Gone");
    ASSERT_NE (goneItem, nullptr);
    // The ID is taken while the file exists, so choosing it afterwards points at a vanished file.
    const auto goneId = goneItem->id;
    ASSERT_TRUE (gone.deleteFile());

    bar->menuItemChosen (goneId);
    EXPECT_EQ (manager().getCurrentPresetFile(), kept);
    // Kept was written with size 20 and Gone with 60, so a size still at 20 shows that nothing was
    // loaded.
    EXPECT_NEAR (plainValue (OrynParamIDs::size), 20.0f, 1.0e-3f);

    // The arrows step onto the stale entry and stay where they are.
    bar->stepPreset (-1);
    EXPECT_EQ (manager().getCurrentPresetFile(), kept);

    bar->deliverPendingUpdates();
    EXPECT_EQ (bar->getNameButton().getButtonText(), "Kept");
}

TEST_F (PresetsBarTest, UnreadableSubFolderIsSkippedOrListedButNeverFatal)
{
    writePreset (user ("Readable"));
    const auto locked = userFolder().getChildFile ("Locked");
    writePreset (locked.getChildFile ("Secret.mvpreset"));
    // Mode 0 removes every permission bit from the folder, so listing or reading inside it fails
    // for any user except the superuser.
    ASSERT_EQ (chmod (locked.getFullPathName().toRawUTF8(), 0), 0);

    auto bar = makeBar();
    const auto ms = millisecondsToBuild (*bar);
    std::cout << "[ measure  ] menu with an unreadable folder built in " << ms << " ms" << std::endl;
    EXPECT_LT (ms, menuBuildLimitMs);
    EXPECT_NE (find (flattenMenu (bar->getMenu()), "Readable"), nullptr);
    // The superuser reads it anyway; anyone else gets no entry for it.
    if (geteuid() != 0)
    {
        EXPECT_EQ (find (flattenMenu (bar->getMenu()), "Secret"), nullptr);
    }

    bar->stepPreset (1);
    // Stepping forward must land on the first listed file, whichever files the listing holds.
    EXPECT_EQ (manager().getCurrentPresetFile().getFullPathName(), bar->getPresetFiles()[0]);
    // Gives the permissions back before the test ends, so the folder can be removed afterwards.
    ASSERT_EQ (chmod (locked.getFullPathName().toRawUTF8(), 0755), 0);
}

// Five thousand presets plus "Up", a link back to the user folder. The build must stay quick, and
// the count must stay at exactly five thousand.
TEST_F (PresetsBarTest, FiveThousandPresetsBesideALinkBackToTheirFolderStillBuildQuickly)
{
    constexpr int numPresets = 5000;
    const auto text = presetText ({ { OrynParamIDs::size, "10" } });
    for (int i = 0; i < numPresets; ++i)
        ASSERT_TRUE (userFolder().getChildFile ("Preset " + juce::String (i) + ".mvpreset").replaceWithText (text));
    ASSERT_EQ (symlink (userFolder().getFullPathName().toRawUTF8(), userFolder().getChildFile ("Up").getFullPathName().toRawUTF8()), 0);

    auto bar = makeBar();
    const auto ms = millisecondsToBuild (*bar);
    std::cout << "[ measure  ] menu of " << numPresets << " presets beside a link loop built in " << ms << " ms, "
              << bar->getPresetFiles().size() << " items" << std::endl;
    EXPECT_LT (ms, menuBuildLimitMs);
    // The link leads back to a folder already listed: it adds nothing.
    EXPECT_EQ (bar->getPresetFiles().size(), numPresets);
}
