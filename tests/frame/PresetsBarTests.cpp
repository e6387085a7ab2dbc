/*
 * Drives the presets bar against a real preset manager. The tests cover the name button after
 * loads, edits and saves; the layout and IDs of the menu; when Save is enabled; how the arrows
 * step through the listed presets; ticks on the current preset; the fixed menu actions; and the
 * translated menu texts. Each test fills the folders, makes a bar, and then either reads the
 * flattened menu or calls menuItemChosen and stepPreset directly. deliverPendingUpdates stands in
 * for the message loop, so name updates can be checked at exact points. The bar's list of preset
 * files is taken when its menu is built, so files written later join the list only after
 * rebuildMenu.
 */
#include "PresetsBarTestSupport.h"

#include <thread>

using namespace oryn::test;
using Bar = mv::pluginCore::PresetsBar;

namespace
{
// Fixed items have IDs below the first preset ID, and separators, headers and submenu rows have ID
// 0, so only preset rows pass this filter.
std::vector<int> presetIdsOf (const std::vector<MenuItemInfo>& items)
{
    std::vector<int> ids;
    for (const auto& item : items)
        if (item.id >= Bar::firstPresetItemIdValue)
            ids.push_back (item.id);
    return ids;
}
} // namespace

// The button text changes only when deliverPendingUpdates runs. After a load it shows the file
// name, after a parameter change a trailing star marks unsaved edits, and after Save the star is
// gone.
TEST_F (PresetsBarTest, NameFollowsLoadDirtyAndSave)
{
    const auto hall = writePreset (user ("Hall"));
    auto bar = makeBar();
    bar->deliverPendingUpdates();
    EXPECT_EQ (bar->getNameButton().getButtonText(), "Presets...");

    manager().loadPreset (hall);
    bar->deliverPendingUpdates();
    EXPECT_EQ (bar->getNameButton().getButtonText(), "Hall");

    setPlainValue (OrynParamIDs::size, 12.0f);
    bar->deliverPendingUpdates();
    EXPECT_EQ (bar->getNameButton().getButtonText(), "Hall*");

    // The menu is rebuilt after the load so its state matches the current file before Save is
    // chosen.
    bar->rebuildMenu();
    bar->menuItemChosen (Bar::saveItemId);
    bar->deliverPendingUpdates();
    EXPECT_EQ (bar->getNameButton().getButtonText(), "Hall");
    // Saved over the file: loading it again gives the value set before saving.
    setPlainValue (OrynParamIDs::size, 90.0f);
    // Size is moved to 90 before reloading, so getting 12 back shows that Save wrote the edited
    // value over the 73 the file was created with.
    manager().loadPreset (hall);
    EXPECT_NEAR (plainValue (OrynParamIDs::size), 12.0f, 1.0e-3f);
}

TEST_F (PresetsBarTest, DirtyMarkFromAnotherThreadArrivesOnlyThroughTheMessageThread)
{
    const auto hall = writePreset (user ("Hall"));
    auto bar = makeBar();
    manager().loadPreset (hall);
    bar->deliverPendingUpdates();

    // The thread is joined before the check, so markDirty has finished. The unchanged text shows
    // that the bar does not update the button from the calling thread.
    std::thread automation ([this]
                            { manager().markDirty(); });
    automation.join();
    EXPECT_EQ (bar->getNameButton().getButtonText(), "Hall");

    bar->deliverPendingUpdates();
    EXPECT_EQ (bar->getNameButton().getButtonText(), "Hall*");
}

// Fixed items come first (Save, Save as, a separator, Init, Show location), then the sections in
// user, factory, designer order. Init is listed only as the fixed item with ID 3, not under the
// factory section. "Pad 2" sorts before "Pad 10", so numbers in names are ordered by value. Preset
// IDs then count up from 5 in depth-first order: Mine 5, Pad 2 6, Pad 10 7, Hall 8, Glass 9.
TEST_F (PresetsBarTest, MenuHasFixedItemsSectionsAndPresetIdsInDepthFirstOrder)
{
    writePreset (user ("Mine"));
    writePreset (user ("Pads/Pad 10"));
    writePreset (user ("Pads/Pad 2"));
    writePreset (factory ("Hall"));
    writePreset (designer ("Glass"));
    writePreset (factory ("Init"));

    auto bar = makeBar();
    const auto items = flattenMenu (bar->getMenu());

    struct Expected
    {
        int id;
        const char* text;
        bool enabled, sectionHeader, subMenu;
        int depth;
    };
    // No preset is loaded yet, so Save is expected to be disabled.
    const Expected expected[] = {
        { 1, "Save", false, false, false, 0 },
        { 2, "Save as...", true, false, false, 0 },
        { 0, "", true, false, false, 0 }, // separator
        { 3, "Init", true, false, false, 0 },
        { 4, "Show presets location...", true, false, false, 0 },
        { 0, "User Presets", true, true, false, 0 },
        { 5, "Mine", true, false, false, 0 },
        { 0, "Pads", true, false, true, 0 },
        { 6, "Pad 2", true, false, false, 1 },
        { 7, "Pad 10", true, false, false, 1 },
        { 0, "Morvak Presets", true, true, false, 0 },
        { 8, "Hall", true, false, false, 0 },
        { 0, "Designer Presets", true, true, false, 0 },
        { 9, "Glass", true, false, false, 0 },
    };

    ASSERT_EQ (items.size(), std::size (expected));
    for (size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE ("item " + std::to_string (i) + " " + items[i].text.toStdString());
        EXPECT_EQ (items[i].id, expected[i].id);
        EXPECT_EQ (items[i].text, expected[i].text);
        EXPECT_EQ (items[i].enabled, expected[i].enabled);
        EXPECT_EQ (items[i].isSectionHeader, expected[i].sectionHeader);
        EXPECT_EQ (items[i].isSubMenu, expected[i].subMenu);
        EXPECT_EQ (items[i].depth, expected[i].depth);
    }
    // The table has no separator column, so that row is checked on its own.
    EXPECT_TRUE (items[2].isSeparator);

    // Item ID minus the first preset ID indexes the arrows' list.
    ASSERT_EQ (bar->getPresetFiles().size(), 5);
    // ID 7 minus the first ID 5 gives index 2, which is Pad 10 after Mine and Pad 2. The list
    // holds full path names, so the file's path is compared.
    EXPECT_EQ (bar->getPresetFiles()[7 - bar->getFirstPresetItemId()], user ("Pads/Pad 10").getFullPathName());
    bar->menuItemChosen (7);
    EXPECT_EQ (manager().getCurrentPresetFile(), user ("Pads/Pad 10"));
}

// Save is enabled only for a writable file under the user folder, including one in a sub-folder.
// Save as stays enabled in every case.
TEST_F (PresetsBarTest, SaveIsEnabledOnlyForAWritableUserPreset)
{
    const auto mine = writePreset (user ("Sub/Mine"));
    const auto locked = writePreset (user ("Locked"));
    const auto hall = writePreset (factory ("Hall"));
    const auto glass = writePreset (designer ("Glass"));
    ASSERT_TRUE (locked.setReadOnly (true));

    struct Case
    {
        const char* name;
        juce::File file;
        bool saveEnabled;
    };
    const Case cases[] = {
        { "user preset in a sub-folder", mine, true },
        { "read-only user preset", locked, false },
        { "factory preset", hall, false },
        { "designer preset", glass, false },
    };

    auto bar = makeBar();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        manager().loadPreset (c.file);
        bar->rebuildMenu();
        const auto items = flattenMenu (bar->getMenu());
        ASSERT_NE (find (items, "Save"), nullptr);
        EXPECT_EQ (find (items, "Save")->enabled, c.saveEnabled);
        EXPECT_TRUE (find (items, "Save as...")->enabled);

        // Choosing Save anyway never writes over a file that may not be saved.
        const auto before = c.file.loadFileAsString();
        setPlainValue (OrynParamIDs::size, 5.0f);
        bar->menuItemChosen (Bar::saveItemId);
        EXPECT_EQ (c.file.loadFileAsString() != before, c.saveEnabled);
    }
    (void) locked.setReadOnly (false);
}

// One list spans all three sections. From B, the last user preset, +1 goes to C in the factory
// section. From D, the last entry, +1 wraps to A, and -1 from A wraps back to D.
TEST_F (PresetsBarTest, NextFromTheLastUserPresetGoesToTheFirstFactoryPresetAndWraps)
{
    writePreset (user ("A"));
    const auto lastUser = writePreset (user ("B"));
    const auto firstFactory = writePreset (factory ("C"));
    const auto lastListed = writePreset (designer ("D"));
    auto bar = makeBar();

    manager().loadPreset (lastUser);
    bar->stepPreset (1);
    EXPECT_EQ (manager().getCurrentPresetFile(), firstFactory);

    manager().loadPreset (lastListed);
    bar->stepPreset (1);
    EXPECT_EQ (currentName(), "A");
    bar->stepPreset (-1);
    EXPECT_EQ (manager().getCurrentPresetFile(), lastListed);
}

// The factory folder holds nothing, so the step goes straight from the user section to the
// designer section.
TEST_F (PresetsBarTest, NextFromTheLastUserPresetSkipsAnEmptyFactoryFolder)
{
    const auto lastUser = writePreset (user ("B"));
    const auto firstDesigner = writePreset (designer ("D"));
    auto bar = makeBar();

    manager().loadPreset (lastUser);
    bar->stepPreset (1);
    EXPECT_EQ (manager().getCurrentPresetFile(), firstDesigner);
}

// Init is excluded from the list and Loose lies outside every folder, so neither has a position.
// Either direction then loads the first entry, "First", instead of stepping from an index.
TEST_F (PresetsBarTest, AfterInitOrAnUnlistedFileBothArrowsLoadTheFirstListedPreset)
{
    const auto init = writePreset (factory ("Init"));
    writePreset (user ("First"));
    writePreset (user ("Second"));
    const auto outside = writePreset (TestFolders::root().getChildFile ("elsewhere/Loose.mvpreset"));
    auto bar = makeBar();

    for (const auto& start : { init, outside })
        for (const auto step : { 1, -1 })
        {
            SCOPED_TRACE (start.getFileName() + " step " + juce::String (step));
            manager().loadPreset (start);
            bar->stepPreset (step);
            EXPECT_EQ (currentName(), "First");
        }

    // With nothing listed the arrows do nothing.
    TestFolders::clear();
    // The cleared folders are refilled with Init alone and the menu is rebuilt, so the bar's list
    // is empty when the arrow is pressed.
    writePreset (init);
    manager().loadPreset (init);
    bar->rebuildMenu();
    bar->stepPreset (1);
    EXPECT_EQ (manager().getCurrentPresetFile(), init);
}

// The user folder holds only an empty sub-folder and a non-preset text file, and the designer
// folder is removed, so neither section gets a header. The one listed preset, Hall, still gets ID
// 5, so numbering starts at the same value whatever sections are missing.
TEST_F (PresetsBarTest, NoSectionHeaderForAMissingOrEmptyCategory)
{
    writePreset (factory ("Hall"));
    (void) userFolder().getChildFile ("Empty sub-folder").createDirectory();
    writeText (userFolder().getChildFile ("notes.txt"), "not a preset");
    ASSERT_TRUE (designerFolder().deleteRecursively());

    auto bar = makeBar();
    const auto items = flattenMenu (bar->getMenu());
    EXPECT_EQ (find (items, "User Presets"), nullptr);
    EXPECT_EQ (find (items, "Designer Presets"), nullptr);
    ASSERT_NE (find (items, "Morvak Presets"), nullptr);
    EXPECT_EQ (presetIdsOf (items), std::vector<int> ({ 5 }));
}

TEST_F (PresetsBarTest, SaveAsFileJoinsTheArrowsOnlyAfterTheMenuIsRebuilt)
{
    // Answers the save chooser at once with a fixed file, so Save as runs without any dialog.
    struct ChooseFile : mv::pluginCore::PresetSaveChooser
    {
        explicit ChooseFile (juce::File f) : file (std::move (f)) {}
        void chooseFile (const juce::String&, const juce::File&, const juce::String&, Callback onChosen) override { onChosen (file); }
        juce::File file;
    };

    writePreset (user ("A"));
    writePreset (user ("C"));
    const auto saved = user ("B");
    manager().setSaveChooser (std::make_unique<ChooseFile> (saved));
    auto bar = makeBar();

    // Save as writes B and makes it current, but the bar's list was built before that, so B is
    // missing from it until the menu is rebuilt.
    bar->menuItemChosen (Bar::saveAsItemId);
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_EQ (manager().getCurrentPresetFile(), saved);
    EXPECT_FALSE (bar->getPresetFiles().contains (saved.getFullPathName()));

    // Not in the stale list: stepping starts again from the first entry.
    bar->stepPreset (1);
    EXPECT_EQ (currentName(), "A");

    // After the rebuild the list is A, B, C, so stepping from B lands on C.
    bar->rebuildMenu();
    manager().loadPreset (saved);
    bar->stepPreset (1);
    EXPECT_EQ (currentName(), "C");
}

// The leaf row and every submenu on its path are ticked, each reported with its depth. Other/Deep
// shares the leaf name but sits on another path, so it stays unticked.
TEST_F (PresetsBarTest, TicksMarkTheCurrentPresetAndEverySubMenuHoldingIt)
{
    writePreset (user ("Top"));
    const auto deep = writePreset (user ("Outer/Inner/Deep"));
    writePreset (user ("Other/Deep"));
    auto bar = makeBar();

    const auto tickedItems = [&bar]
    {
        bar->rebuildMenu();
        std::vector<juce::String> ticked;
        for (const auto& item : flattenMenu (bar->getMenu()))
            if (item.ticked)
                ticked.push_back (item.text + "@" + juce::String (item.depth));
        return ticked;
    };

    manager().loadPreset (deep);
    EXPECT_EQ (tickedItems(), std::vector<juce::String> ({ "Outer@0", "Inner@1", "Deep@2" }));

    // The item's path is compared without regard to case.
    manager().setCurrentPresetFile (deep.getSiblingFile ("DEEP.mvpreset"));
    EXPECT_EQ (tickedItems(), std::vector<juce::String> ({ "Outer@0", "Inner@1", "Deep@2" }));
}

// IDs 0 and -1 load nothing, so the current file stays empty. The Init item loads the factory Init
// file and applies its size of 33, and Show location reveals the user folder.
TEST_F (PresetsBarTest, MenuActionsInitRevealAndDismiss)
{
    const auto init = writePreset (factory ("Init"), 33.0f);
    writePreset (user ("Mine"));
    auto bar = makeBar();

    bar->menuItemChosen (0);
    bar->menuItemChosen (-1);
    EXPECT_EQ (manager().getCurrentPresetFile(), juce::File());

    bar->menuItemChosen (Bar::initItemId);
    EXPECT_EQ (manager().getCurrentPresetFile(), init);
    EXPECT_NEAR (plainValue (OrynParamIDs::size), 33.0f, 1.0e-3f);

    bar->menuItemChosen (Bar::showLocationItemId);
    ASSERT_EQ (revealed.size(), 1u);
    EXPECT_EQ (revealed[0], userFolder());

    // An ID beyond the list loads nothing.
    bar->menuItemChosen (Bar::firstPresetItemIdValue + 100);
    EXPECT_EQ (manager().getCurrentPresetFile(), init);
}

// The Init item appears only when the factory folder holds an Init preset file. Nothing exists at
// first, and a directory with that name does not count.
TEST_F (PresetsBarTest, InitItemOnlyForARealVisiblePresetFile)
{
    auto bar = makeBar();
    EXPECT_EQ (find (flattenMenu (bar->getMenu()), "Init"), nullptr);

    (void) factoryFolder().getChildFile ("Init.mvpreset").createDirectory();
    bar->rebuildMenu();
    EXPECT_EQ (find (flattenMenu (bar->getMenu()), "Init"), nullptr);
}

//==============================================================================
struct LanguageCase
{
    const char* language;
    const char* save;
    const char* saveAs;
    const char* init;
    const char* showLocation;
    const char* userSection;
    const char* makerSection;
    const char* designerSection;
};

class PresetsBarLanguageTest : public PresetsBarTest,
                               public ::testing::WithParamInterface<LanguageCase>
{
protected:
    // The destructor resets the language to English even when an assertion ends the test early, so
    // later tests see English texts.
    ~PresetsBarLanguageTest() override { processor->getLocalisedStringsManager().setLanguage ("en"); }
};

TEST_P (PresetsBarLanguageTest, MenuTextsAreTranslated)
{
    const auto& c = GetParam();
    writePreset (factory ("Init"));
    writePreset (user ("Mine"));
    writePreset (factory ("Hall"));
    writePreset (designer ("Glass"));
    // The bar is made only after the language is set, so its menu is built in that language.
    ASSERT_TRUE (processor->getLocalisedStringsManager().setLanguage (c.language));

    auto bar = makeBar();
    const auto items = flattenMenu (bar->getMenu());
    // The literals are UTF-8 and are converted with CharPointer_UTF8, so accented characters
    // compare correctly with the menu text.
    for (const auto* text : { c.save, c.saveAs, c.init, c.showLocation, c.userSection, c.makerSection, c.designerSection })
        EXPECT_NE (find (items, juce::CharPointer_UTF8 (text)), nullptr) << text;
}

// In the Spanish case the designer-section literal is split after the hex escapes, because a hex
// escape would otherwise take the following letters as more hex digits. Case names are the
// language codes.
INSTANTIATE_TEST_SUITE_P (
    Languages,
    PresetsBarLanguageTest,
    ::testing::Values (
        LanguageCase{ "fr", "Enregistrer", "Enregistrer sous...", "Init", "Ouvrir le dossier preset...", "Presets utilisateur", "Presets Morvak", "Presets des designers" },
        LanguageCase{ "es", "Guardar", "Guardar como...", "Init", "Abrir la carpeta presets...", "Presets de usuario", "Presets Morvak", "Presets de dise\xc3\xb1"
                                                                                                                                         "adores" },
        LanguageCase{ "pt", "Salvar", "Salvar como...", "Init", "Mostrar pasta preset...", "Presets do usu\xc3\xa1rio", "Presets Morvak", "Presets de designers" }),
    [] (const ::testing::TestParamInfo<LanguageCase>& testCase)
    { return std::string (testCase.param.language); });
