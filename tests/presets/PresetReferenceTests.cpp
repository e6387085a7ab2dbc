/*
 * Tests how the processor's state records the current preset and how a restore brings it back. The
 * fixture round-trips state through StateChunk. stateXml reads what getStateInformation writes,
 * and restore packs XML into a chunk for setStateInformation. The reference is a lastPreset child
 * with a root category, a path relative to that category's folder and a dirty flag. Tests cover
 * restoring with the file gone, the stored clean flag and several folders. They also cover
 * rejected or foreign references, and an older form where lastPreset is an attribute holding a
 * full Windows path.
 */
#include "PresetTestSupport.h"
#include "presets/PresetFolders.h"
#include "presets/PresetReference.h"
#include "processor/StateChunk.h"

using namespace oryn::test;
using mv::pluginCore::PresetFolders;
using mv::pluginCore::PresetReference;
using mv::pluginCore::StateChunk;

namespace
{
using Log = std::vector<std::string>;

class PresetReferenceTest : public PresetTest
{
protected:
    static std::unique_ptr<juce::XmlElement> stateXml (OrynAudioProcessor& p)
    {
        juce::MemoryBlock chunk;
        p.getStateInformation (chunk);
        return StateChunk::read (chunk.getData(), (int) chunk.getSize());
    }

    // Goes through the same chunk format getStateInformation produces, so the restore sees what a
    // saved session would hand back.
    static void restore (OrynAudioProcessor& p, const juce::XmlElement& xml)
    {
        juce::MemoryBlock chunk;
        StateChunk::write (xml, chunk);
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
    }

    // Null when the state names no current preset.
    static const juce::XmlElement* reference (const juce::XmlElement& xml) { return xml.getChildByName ("lastPreset"); }

    // Creates the parent folder first, because a save into a missing folder writes no file;
    // returns the file so callers can pass it on.
    juce::File savedPreset (const juce::File& file)
    {
        (void) file.getParentDirectory().createDirectory();
        manager().savePreset (file, false);
        return file;
    }
};

TEST_F (PresetReferenceTest, NoCurrentPresetWritesNoReference)
{
    // A fresh processor has no current preset, so its state holds no reference.
    EXPECT_EQ (reference (*stateXml (*processor)), nullptr);
}

TEST_F (PresetReferenceTest, FactoryInitTurnedKnobIsRestoredAsCurrentAndDirtyWithoutReadingTheFile)
{
    // The init preset lives directly in the factory folder, so its path is just its file name;
    // turning a knob after loading it makes the state dirty.
    const auto init = manager().getInitPresetFile();
    ASSERT_EQ (init.getParentDirectory(), manager().getFactoryFolder());
    savedPreset (init);
    manager().loadPreset (init);
    setPlainValue (OrynParamIDs::size, 33.0f);

    const auto xml = stateXml (*processor);
    const auto* ref = reference (*xml);
    ASSERT_NE (ref, nullptr);
    EXPECT_EQ (xml->getChildElement (xml->getNumChildElements() - 1), ref) << "the reference is the last child";
    EXPECT_EQ (ref->getStringAttribute ("root"), "FACTORY");
    EXPECT_EQ (ref->getStringAttribute ("path"), "Init.mvpreset");
    EXPECT_EQ (ref->getStringAttribute ("dirty"), "1");

    // Gone, the file can only become the current preset without being read.
    ASSERT_TRUE (init.deleteFile());

    // A second processor, with a listener attached before the restore so that every notification
    // the restore sends is logged.
    auto restored = makeProcessor();
    Log log;
    RecordingListener listener (log, "L");
    restored->getPresetsManager().addListener (&listener);
    restore (*restored, *xml);

    EXPECT_EQ (restored->getPresetsManager().getCurrentPresetFile(), init);
    EXPECT_TRUE (restored->getPresetsManager().isDirty());
    EXPECT_FLOAT_EQ (plainValue (*restored, OrynParamIDs::size), 33.0f);
    // The knob value comes from the chunk itself; the reference only sets the current file and
    // flag, so only the dirty change is reported.
    EXPECT_EQ (log, (Log{ "L:dirty1" })) << "no presetLoaded: nothing was loaded";
    restored->getPresetsManager().removeListener (&listener);
}

// The preset is saved again after the change, so the stored flag is "0". The restore's value
// changes report dirty1, then the stored flag clears it with dirty0.
TEST_F (PresetReferenceTest, StoredCleanFlagWinsOverTheChangesOfTheRestore)
{
    const auto file = savedPreset (manager().getUserFolder().getChildFile ("Clean.mvpreset"));
    setPlainValue (OrynParamIDs::feedback, 5.0f);
    manager().savePreset (file, false);
    const auto xml = stateXml (*processor);
    EXPECT_EQ (reference (*xml)->getStringAttribute ("dirty"), "0");

    auto restored = makeProcessor();
    Log log;
    RecordingListener listener (log, "L");
    restored->getPresetsManager().addListener (&listener);
    restore (*restored, *xml);

    EXPECT_FALSE (restored->getPresetsManager().isDirty());
    EXPECT_EQ (log, (Log{ "L:dirty1", "L:dirty0" }));
    restored->getPresetsManager().removeListener (&listener);
}

struct PlaceCase
{
    const char* name;
    std::function<juce::File (mv::pluginCore::PresetsManager&)> file;
    // A null root means the file lies outside every known folder, which is stored as an empty
    // path.
    const char* root; // nullptr: no "root" attribute
    const char* path;
};

class PresetReferencePlaces : public PresetReferenceTest, public ::testing::WithParamInterface<PlaceCase>
{
};

TEST_P (PresetReferencePlaces, NamesTheCategoryAndTheRelativePathAndRestoresThem)
{
    const auto& c = GetParam();
    const auto file = savedPreset (c.file (manager()));

    const auto xml = stateXml (*processor);
    const auto* ref = reference (*xml);
    ASSERT_NE (ref, nullptr);

    if (c.root == nullptr)
        EXPECT_FALSE (ref->hasAttribute ("root"));
    else
        EXPECT_EQ (ref->getStringAttribute ("root"), c.root);

    EXPECT_TRUE (ref->hasAttribute ("path"));
    EXPECT_EQ (ref->getStringAttribute ("path"), c.path);
    EXPECT_EQ (ref->getStringAttribute ("dirty"), "0");

    auto restored = makeProcessor();
    restore (*restored, *xml);
    // Only a reference with a known root restores a current file; the outside case restores none.
    EXPECT_EQ (restored->getPresetsManager().getCurrentPresetFile(), c.root == nullptr ? juce::File() : file);
}

// Subfolders are kept in the relative path, for example "Pads/Soft/Air.mvpreset" under the user
// folder.
INSTANTIATE_TEST_SUITE_P (Cases,
                          PresetReferencePlaces,
                          ::testing::Values (
                              PlaceCase{ "UserSubFolder", [] (auto& m)
                                         { return m.getUserFolder().getChildFile ("Pads/Soft/Air.mvpreset"); },
                                         "USER",
                                         "Pads/Soft/Air.mvpreset" },
                              PlaceCase{ "Designer", [] (auto& m)
                                         { return m.getDesignerFolder().getChildFile ("Ann/Glow.mvpreset"); },
                                         "DESIGNER",
                                         "Ann/Glow.mvpreset" },
                              PlaceCase{ "Factory", [] (auto& m)
                                         { return m.getFactoryFolder().getChildFile ("Halls/Big.mvpreset"); },
                                         "FACTORY",
                                         "Halls/Big.mvpreset" },
                              PlaceCase{ "Outside", [] (auto&)
                                         { return TestFolders::home().getChildFile ("Desktop/Mine.mvpreset"); },
                                         nullptr,
                                         "" }),
                          [] (const ::testing::TestParamInfo<PlaceCase>& testInfo)
                          { return std::string (testInfo.param.name); });

// Each reference is refused. An unknown root, the root written in lower case and a missing root
// are among them. So are a path that climbs out with .., an absolute path and an empty path. The
// current preset set before each restore survives all of them.
TEST_F (PresetReferenceTest, ReferenceNamingNoCategoryOrLeavingItsFolderKeepsTheCurrentPreset)
{
    const auto current = manager().getUserFolder().getChildFile ("Current.mvpreset");

    for (const auto* attributes : { "root=\"SYSTEM\" path=\"A.mvpreset\"",
                                    "root=\"user\" path=\"A.mvpreset\"",
                                    "path=\"A.mvpreset\"",
                                    "root=\"USER\" path=\"../../../../etc/passwd\"",
                                    "root=\"USER\" path=\"/etc/passwd\"",
                                    "root=\"USER\" path=\"\"" })
    {
        manager().setCurrentPresetFile (current);
        // A minimal state holding only the reference, with the flag set dirty.
        const auto xml = juce::parseXML (juce::String ("<Oryn><lastPreset ") + attributes + " dirty=\"1\"/></Oryn>");
        ASSERT_NE (xml, nullptr);
        restore (*processor, *xml);

        EXPECT_EQ (manager().getCurrentPresetFile(), current) << attributes;
        EXPECT_TRUE (manager().isDirty()) << "the stored flag is still restored";
        // Cleared so the next iteration checks the restored flag again.
        manager().setDirty (false);
    }
}

// The root element is not Oryn, so its parameter value is not applied and mod stays 10. The
// reference, written as LASTPRESET with dirty="yes", still sets the current file and the dirty
// flag.
TEST_F (PresetReferenceTest, ForeignRootStillSetsTheReferenceButNoValues)
{
    setPlainValue (OrynParamIDs::mod, 10.0f);
    const auto xml = juce::parseXML ("<Other><PARAMS><PARAM id=\"mod\" value=\"90\"/></PARAMS>"
                                     "<LASTPRESET root=\"USER\" path=\"X.mvpreset\" dirty=\"yes\"/></Other>");
    restore (*processor, *xml);

    EXPECT_EQ (manager().getCurrentPresetFile(), manager().getUserFolder().getChildFile ("X.mvpreset"));
    EXPECT_TRUE (manager().isDirty());
    EXPECT_FLOAT_EQ (plainValue (OrynParamIDs::mod), 10.0f);
}

// Older references held full paths. Under the maker's ProgramData folder they map into the factory
// folder, and under AppData Roaming into the user folder. Absolute Unix paths are kept, ~ expands
// to the home folder, and relative paths give an empty File.
TEST_F (PresetReferenceTest, OlderWindowsPathsResolveToTheFactoryAndUserFolders)
{
    const auto resolve = [this] (const juce::String& path)
    { return PresetReference::resolveOlderPath (path, manager().getMakerName()); };

    EXPECT_EQ (resolve ("C:\\ProgramData\\Morvak\\Oryn\\presets\\A.mvpreset"),
               manager().getFactoryFolder().getChildFile ("A.mvpreset"));
    EXPECT_EQ (resolve ("D:\\Users\\bob\\AppData\\Roaming\\Morvak\\Oryn\\presets\\A.mvpreset"),
               manager().getUserFolder().getChildFile ("A.mvpreset"));
    EXPECT_EQ (resolve ("/home/bob/A.mvpreset"), juce::File ("/home/bob/A.mvpreset"));
    EXPECT_EQ (resolve ("~/A.mvpreset"), TestFolders::home().getChildFile ("A.mvpreset"));
    EXPECT_EQ (resolve ("presets/A.mvpreset"), juce::File());
    EXPECT_EQ (resolve ("presets\\A.mvpreset"), juce::File());

    // Another maker's library folder is not ours.
    EXPECT_EQ (resolve ("C:\\ProgramData\\Other\\Oryn\\presets\\A.mvpreset"), juce::File());
}

// The older form puts the full path in a lastPreset attribute on the root. The restore loads the
// factory file and reports it loaded, then applies the chunk's values. Feedback ends at 70 rather
// than 11, and size at the chunk's 80 rather than 22.
TEST_F (PresetReferenceTest, OlderChunkLoadsTheFactoryPresetThenAppliesItsOwnValues)
{
    // The file sets feedback and size; the chunk's own values then win.
    const auto file = writeText (manager().getFactoryFolder().getChildFile ("A.mvpreset"),
                                 presetText ({ { OrynParamIDs::feedback, "11" }, { OrynParamIDs::size, "22" } }));

    setPlainValue (OrynParamIDs::feedback, 70.0f);
    auto xml = processor->createStateXml (true);
    xml->setAttribute ("lastPreset", "C:\\ProgramData\\Morvak\\Oryn\\presets\\A.mvpreset");

    auto restored = makeProcessor();
    Log log;
    RecordingListener listener (log, "L");
    restored->getPresetsManager().addListener (&listener);
    restore (*restored, *xml);

    EXPECT_EQ (restored->getPresetsManager().getCurrentPresetFile(), file);
    EXPECT_EQ (listener.lastLoaded, file);
    EXPECT_FLOAT_EQ (plainValue (*restored, OrynParamIDs::feedback), 70.0f);
    EXPECT_FLOAT_EQ (plainValue (*restored, OrynParamIDs::size), 80.0f);
    // Once restored, the state is written in the newer form, naming the factory root.
    EXPECT_EQ (reference (*stateXml (*restored))->getStringAttribute ("root"), "FACTORY");
    restored->getPresetsManager().removeListener (&listener);
}

// A relative older path is not looked up in the working folder, so nothing is loaded.
TEST_F (PresetReferenceTest, OlderRelativePathLoadsNothing)
{
    // Even with a matching file in the working folder.
    const auto previousWorkingFolder = juce::File::getCurrentWorkingDirectory();
    writeText (TestFolders::home().getChildFile ("presets/A.mvpreset"), presetText ({ { OrynParamIDs::feedback, "11" } }));
    // The working folder is set to home so that a relative lookup would find the file written
    // there.
    ASSERT_TRUE (TestFolders::home().setAsCurrentWorkingDirectory());

    auto xml = processor->createStateXml (true);
    xml->setAttribute ("lastPreset", "presets\\A.mvpreset");
    restore (*processor, *xml);

    EXPECT_EQ (manager().getCurrentPresetFile(), juce::File());
    // Feedback keeps the value it had before the restore, so neither the file's 11 nor anything
    // else was applied.
    EXPECT_FLOAT_EQ (plainValue (OrynParamIDs::feedback), 50.0f);
    (void) previousWorkingFolder.setAsCurrentWorkingDirectory();
}
} // namespace
