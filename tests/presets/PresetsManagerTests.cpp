/*
 * Tests the PresetsManager on several fronts. They cover when it notifies listeners on load, save
 * and dirty changes, locked parameters, failed and foreign loads, and the save-as folder and
 * chooser. They also cover removing listeners during a walk or while another thread keeps
 * notifying, and a model driven through StateXmlSource alone. The fixture adds two
 * RecordingListeners, A then B, that write "name:event" into one shared log. The most recent
 * listener is told first, so every pair in the logs reads B before A.
 */
#include "PresetTestSupport.h"

using namespace oryn::test;

namespace
{
using Log = std::vector<std::string>;

class PresetsManagerTest : public PresetTest
{
protected:
    PresetsManagerTest()
    {
        // Added A then B: B, the most recent, is told first.
        manager().addListener (&first);
        manager().addListener (&second);
    }

    // Removes both before its members are destroyed, since the manager holds their addresses.
    ~PresetsManagerTest() override
    {
        manager().removeListener (&first);
        manager().removeListener (&second);
    }

    juce::File userFile (const juce::String& name) { return manager().getUserFolder().getChildFile (name); }

    // Writes a preset into the user folder holding the given parameter ids and plain values.
    juce::File presetWith (const juce::String& name, const std::vector<std::pair<juce::String, juce::String>>& values)
    {
        return writeText (userFile (name), presetText (values));
    }

    Log log;
    RecordingListener first{ log, "A" }, second{ log, "B" };
};

TEST_F (PresetsManagerTest, StartsWithNoPresetCleanAndSavingIntoTheUserFolder)
{
    EXPECT_EQ (manager().getCurrentPresetFile(), juce::File());
    EXPECT_FALSE (manager().isDirty());
    // Until something is saved elsewhere, the last save folder is the user folder; the wildcard is
    // built from the preset extension.
    EXPECT_EQ (manager().getLastSaveFolder(), manager().getUserFolder());
    EXPECT_EQ (manager().getWildcard(), "*.mvpreset");
}

// Applying the file's feedback of 80 while clean first marks the state dirty. The load then clears
// it and reports the file, giving dirty1, dirty0, loaded.
TEST_F (PresetsManagerTest, LoadThatChangesValuesWhileCleanTellsDirtyThenCleanThenLoaded)
{
    const auto file = presetWith ("Change.mvpreset", { { OrynParamIDs::feedback, "80" } });
    manager().loadPreset (file);

    EXPECT_EQ (log, (Log{ "B:dirty1", "A:dirty1", "B:dirty0", "A:dirty0", "B:loaded", "A:loaded" }));
    EXPECT_EQ (first.lastLoaded, file);
    EXPECT_EQ (manager().getCurrentPresetFile(), file);
    EXPECT_FALSE (manager().isDirty());
    EXPECT_FLOAT_EQ (plainValue (OrynParamIDs::feedback), 80.0f);
    EXPECT_TRUE (processor->isResetPending());
}

// Saving while clean sends nothing, and loading values equal to the current ones changes no flag,
// so each load reports only loaded.
TEST_F (PresetsManagerTest, LoadOfEqualValuesTellsOnlyLoadedEachTime)
{
    const auto file = userFile ("Same.mvpreset");
    manager().savePreset (file, false);
    ASSERT_TRUE (log.empty()) << "saving a clean preset says nothing";

    manager().loadPreset (file);
    manager().loadPreset (file);
    EXPECT_EQ (log, (Log{ "B:loaded", "A:loaded", "B:loaded", "A:loaded" }));
}

// Only a change of the flag is reported. A second markDirty or a parameter change while dirty is
// silent, and so is setDirty(true) while dirty or a repeated setDirty(false).
TEST_F (PresetsManagerTest, MarkDirtyTellsOnceUntilCleared)
{
    manager().markDirty();
    manager().markDirty();
    setPlainValue (OrynParamIDs::size, 10.0f);
    EXPECT_EQ (log, (Log{ "B:dirty1", "A:dirty1" }));

    manager().setDirty (true);
    manager().setDirty (false);
    manager().setDirty (false);
    EXPECT_EQ (log, (Log{ "B:dirty1", "A:dirty1", "B:dirty0", "A:dirty0" }));
}

// Four mix parameters are locked before the load, plus an unknown id that must not disturb
// anything; the five-entry lock list holds them all.
TEST_F (PresetsManagerTest, LockedMixParametersSurviveAnyLoad)
{
    const std::vector<std::pair<juce::String, float>> locked{
        { OrynParamIDs::wet, -20.0f },
        { OrynParamIDs::dry, 3.0f },
        { OrynParamIDs::wetEnabled, 0.0f },
        { OrynParamIDs::dryEnabled, 0.0f }
    };
    for (const auto& [id, value] : locked)
    {
        setPlainValue (id, value);
        processor->getLockedParams().add (id);
    }
    processor->getLockedParams().add ("noSuchParameter");

    const auto file = presetWith ("Mix.mvpreset", { { OrynParamIDs::wet, "-3" }, { OrynParamIDs::dry, "-40" }, { OrynParamIDs::wetEnabled, "1" }, { OrynParamIDs::dryEnabled, "1" }, { OrynParamIDs::feedback, "77" } });
    manager().loadPreset (file);

    for (const auto& [id, value] : locked)
        EXPECT_FLOAT_EQ (plainValue (id), value) << id;
    // Unlocked parameters in the same file are still applied.
    EXPECT_FLOAT_EQ (plainValue (OrynParamIDs::feedback), 77.0f);
    EXPECT_EQ (processor->getLockedParams().size(), 5) << "loading never changes the lock list";
}

// A missing file, a truncated document and an empty File each leave the previous preset current
// and dirty, with no notification.
TEST_F (PresetsManagerTest, MissingOrMalformedFileChangesNothingAndTellsNobody)
{
    const auto previous = presetWith ("Previous.mvpreset", {});
    manager().loadPreset (previous);
    manager().markDirty();
    log.clear();

    manager().loadPreset (userFile ("Missing.mvpreset"));
    manager().loadPreset (writeText (userFile ("Broken.mvpreset"), "<Oryn><PARAMS>"));
    manager().loadPreset (juce::File());

    EXPECT_TRUE (log.empty());
    EXPECT_EQ (manager().getCurrentPresetFile(), previous);
    EXPECT_TRUE (manager().isDirty());
}

// A preset whose root names another product applies no value. It still becomes current and clean:
// the earlier change had made the state dirty, so dirty0 is reported before loaded.
TEST_F (PresetsManagerTest, ForeignRootChangesNoValueButBecomesCurrentCleanAndLoaded)
{
    setPlainValue (OrynParamIDs::feedback, 20.0f);
    log.clear();

    const auto file = writeText (userFile ("Foreign.mvpreset"), presetText ({ { OrynParamIDs::feedback, "90" } }, "OtherProduct"));
    manager().loadPreset (file);

    EXPECT_FLOAT_EQ (plainValue (OrynParamIDs::feedback), 20.0f);
    EXPECT_EQ (manager().getCurrentPresetFile(), file);
    EXPECT_FALSE (manager().isDirty());
    EXPECT_EQ (log, (Log{ "B:dirty0", "A:dirty0", "B:loaded", "A:loaded" }));
}

// The first save, without reload, only clears the flag. The second, with reload, also reports the
// file as loaded.
TEST_F (PresetsManagerTest, SaveClearsDirtyAndOptionallyReloads)
{
    setPlainValue (OrynParamIDs::size, 12.0f);
    log.clear();

    const auto file = userFile ("Saved.mvpreset");
    manager().savePreset (file, false);
    EXPECT_EQ (log, (Log{ "B:dirty0", "A:dirty0" }));
    EXPECT_EQ (manager().getCurrentPresetFile(), file);
    EXPECT_TRUE (file.existsAsFile());

    setPlainValue (OrynParamIDs::size, 13.0f);
    log.clear();
    manager().savePreset (file, true);
    EXPECT_EQ (log, (Log{ "B:dirty0", "A:dirty0", "B:loaded", "A:loaded" }));
}

// A save into a missing folder writes nothing, yet the file becomes current. Without reload the
// flag is cleared; with reload the load of the absent file fails and leaves the flag dirty.
TEST_F (PresetsManagerTest, SaveThatCannotWriteStillBecomesCurrent)
{
    const auto file = userFile ("missing-folder/Lost.mvpreset");

    manager().markDirty();
    manager().savePreset (file, false);
    EXPECT_EQ (manager().getCurrentPresetFile(), file);
    EXPECT_FALSE (manager().isDirty());
    EXPECT_FALSE (file.exists());

    // With the reload the failed load leaves the unsaved changes marked.
    manager().markDirty();
    manager().savePreset (file, true);
    EXPECT_EQ (manager().getCurrentPresetFile(), file);
    EXPECT_TRUE (manager().isDirty());
    EXPECT_FALSE (file.exists());
}

// saveChosenFile adds no extension. It remembers the save folder only when the file lies inside
// the user folder. An empty File counts as a cancelled dialog, and once the remembered folder is
// gone save-as starts in the user folder again.
TEST_F (PresetsManagerTest, SaveAsKeepsTheFolderOfTheLastSaveInsideTheUserFolder)
{
    const auto sub = userFile ("Mine");
    ASSERT_TRUE (sub.createDirectory());

    manager().saveChosenFile (sub.getChildFile ("Pad"), true);
    EXPECT_TRUE (sub.getChildFile ("Pad").existsAsFile()) << "no extension is added";
    EXPECT_EQ (manager().getCurrentPresetFile(), sub.getChildFile ("Pad"));
    EXPECT_EQ (manager().getLastSaveFolder(), sub);
    EXPECT_EQ (manager().getSaveAsStartFolder(), sub);
    // The state is clean, so the save with reload reports only the load.
    EXPECT_EQ (log, (Log{ "B:loaded", "A:loaded" }));

    const auto outside = TestFolders::home().getChildFile ("Elsewhere.mvpreset");
    manager().saveChosenFile (outside, false);
    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_EQ (manager().getLastSaveFolder(), sub);

    log.clear();
    manager().saveChosenFile (juce::File(), true); // cancelled
    EXPECT_TRUE (log.empty());
    EXPECT_EQ (manager().getCurrentPresetFile(), outside);

    ASSERT_TRUE (sub.deleteRecursively());
    EXPECT_EQ (manager().getSaveAsStartFolder(), manager().getUserFolder());
}

// A second add of A and an add of null are ignored, so one dirty change still gives exactly one B
// and one A.
TEST_F (PresetsManagerTest, DuplicateListenersAreIgnored)
{
    manager().addListener (&first);
    manager().addListener (nullptr);
    manager().markDirty();
    EXPECT_EQ (log, (Log{ "B:dirty1", "A:dirty1" }));
}

/** Removes a listener (itself or another) from inside its callback. */
struct RemovingListener : RecordingListener
{
    using RecordingListener::RecordingListener;

    // Records the call first, then removes every listener in toRemove through the manager it was
    // called from.
    void presetDirtyChanged (mv::pluginCore::PresetsManager& m, bool isDirty) override
    {
        RecordingListener::presetDirtyChanged (m, isDirty);
        for (auto* l : toRemove)
            m.removeListener (l);
    }

    std::vector<mv::pluginCore::PresetsManager::Listener*> toRemove;
};

// C removes itself and B and A are still told. D then removes itself and B: D is told, B is
// skipped because it is gone, and A is told.
TEST_F (PresetsManagerTest, ListenersMayRemoveThemselvesOrOthersDuringTheWalk)
{
    RemovingListener third (log, "C");
    third.toRemove = { &third };
    manager().addListener (&third);

    manager().markDirty();
    EXPECT_EQ (log, (Log{ "C:dirty1", "B:dirty1", "A:dirty1" }));

    log.clear();
    RemovingListener fourth (log, "D");
    fourth.toRemove = { &fourth, &second };
    manager().addListener (&fourth);

    manager().setDirty (false);
    EXPECT_EQ (log, (Log{ "D:dirty0", "A:dirty0" }));

    // B is added again, so the fixture's destructor removes the same two listeners it added.
    manager().addListener (&second);
}

/** Notes whether it is ever called after its destructor started. */
struct GuardedListener : mv::pluginCore::PresetsManager::Listener
{
    // Any value other than zero; the destructor clears it so a call arriving during or after
    // destruction is counted.
    static constexpr std::uint32_t aliveMark = 0x600dF00d;

    explicit GuardedListener (std::atomic<int>& violationsToUse) : violations (violationsToUse) {}
    ~GuardedListener() override { mark.store (0); }

    void presetLoaded (mv::pluginCore::PresetsManager&, const juce::File&) override { check(); }
    void presetDirtyChanged (mv::pluginCore::PresetsManager&, bool) override { check(); }

    void check()
    {
        if (mark.load() != aliveMark)
            violations.fetch_add (1);
        calls.fetch_add (1);
    }

    std::atomic<std::uint32_t> mark{ aliveMark };
    std::atomic<int> calls{ 0 };
    std::atomic<int>& violations;
};

// Checks that once removeListener returns, no walk running on the other thread calls the removed
// listener, even if the listener is destroyed right away.
TEST_F (PresetsManagerTest, AutomationOnAnotherThreadNeverReachesARemovedListener)
{
    // The recording listeners are not thread-safe.
    manager().removeListener (&first);
    manager().removeListener (&second);

    std::atomic<int> violations{ 0 };
    std::atomic<bool> running{ true };
    std::atomic<long> dirtyWalks{ 0 };

    // The "audio thread": automation marking the preset dirty as fast as it can.
    std::thread automation ([&]
                            {
                                while (running.load())
                                {
                                    manager().markDirty();
                                    dirtyWalks.fetch_add (1);
                                } });

    // On a loaded machine the thread may start late: the rounds must overlap its walks.
    while (dirtyWalks.load() == 0)
        std::this_thread::yield();

    constexpr int rounds = 2000;
    for (int i = 0; i < rounds; ++i)
    {
        auto listener = std::make_unique<GuardedListener> (violations);
        manager().addListener (listener.get());
        // Clears the flag so the next markDirty on the other thread is a change and walks the
        // listeners, the new one included.
        manager().setDirty (false); // re-arms the next notification
        std::this_thread::yield();
        // Removed before the listener is destroyed; any later call would find the mark cleared and
        // count a violation.
        manager().removeListener (listener.get());
        listener.reset();
    }

    running.store (false);
    automation.join();

    EXPECT_EQ (violations.load(), 0);
    // Proves the other thread really walked during the test.
    EXPECT_GT (dirtyWalks.load(), 0);
}

/** Stands in for the system's save dialog: records what it was asked and answers at once. */
struct ScriptedChooser final : mv::pluginCore::PresetSaveChooser
{
    explicit ScriptedChooser (juce::File answerToGive) : answer (std::move (answerToGive)) {}

    void chooseFile (const juce::String& titleAsked, const juce::File& folder, const juce::String& pattern, Callback onChosen) override
    {
        title = titleAsked;
        startFolder = folder;
        wildcard = pattern;
        // Answers synchronously, so savePresetAs has finished saving or given up before it
        // returns.
        onChosen (answer);
    }

    juce::File answer;
    juce::String title, wildcard;
    juce::File startFolder;
};

TEST_F (PresetsManagerTest, SaveAsAsksTheChooserThenSavesToItsAnswer)
{
    const auto target = userFile ("Chosen.mvpreset");
    auto chooser = std::make_unique<ScriptedChooser> (target);
    auto& asked = *chooser;
    manager().setSaveChooser (std::move (chooser));

    manager().markDirty();
    manager().savePresetAs (false);

    // The manager asks with the title "save...", starting in the user folder with the preset
    // wildcard.
    EXPECT_EQ (asked.title, "save...");
    EXPECT_EQ (asked.startFolder, manager().getUserFolder());
    EXPECT_EQ (asked.wildcard, "*.mvpreset");
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (manager().getCurrentPresetFile(), target);
    EXPECT_FALSE (manager().isDirty());

    // A cancelled dialog changes nothing.
    asked.answer = juce::File();
    manager().markDirty();
    manager().savePresetAs (true);
    EXPECT_EQ (manager().getCurrentPresetFile(), target);
    EXPECT_TRUE (manager().isDirty());
}

/** The narrow state interface the preset model works through, without any processor. */
struct PlainStateSource final : mv::pluginCore::StateXmlSource
{
    // Writes the value and whether editor state was asked for, so the test can read both back from
    // the saved file.
    std::unique_ptr<juce::XmlElement> createStateXml (bool includeEditorState) override
    {
        auto xml = std::make_unique<juce::XmlElement> ("Plain");
        xml->setAttribute ("value", value);
        xml->setAttribute ("editor", includeEditorState ? 1 : 0);
        return xml;
    }

    // Applies the value only from a Plain element, but records the editor flag on every call.
    void setStateFromXml (const juce::XmlElement& element, bool includeEditorState) override
    {
        if (element.hasTagName ("Plain"))
            value = element.getIntAttribute ("value");
        appliedWithEditorState = includeEditorState;
    }

    int value = 0;
    // Starts true, so a false after the load shows the model asked for no editor state.
    bool appliedWithEditorState = true;
};

TEST (PresetModel, SavesAndLoadsThroughTheStateInterfaceAlone)
{
    TestFolders::clear();
    const auto folder = TestFolders::dataHome().getChildFile ("plain-presets");
    ASSERT_TRUE (folder.createDirectory());

    // Only the user folder and extension are set; the model works without a processor or its other
    // folders.
    mv::pluginCore::PresetLocations locations;
    locations.userFolder = folder;
    locations.extension = ".plain";

    PlainStateSource source;
    mv::pluginCore::PresetsManager model (source, locations);

    source.value = 7;
    const auto file = folder.getChildFile ("Seven.plain");
    model.savePreset (file, false);

    const auto written = juce::parseXML (file);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getIntAttribute ("value"), 7);
    EXPECT_EQ (written->getIntAttribute ("editor"), 0) << "presets never carry editor state";

    source.value = 1;
    model.markDirty();
    // The model is dirty before the load; the load applies 7 and clears the flag.
    model.loadPreset (file);
    EXPECT_EQ (source.value, 7);
    EXPECT_FALSE (source.appliedWithEditorState);
    EXPECT_FALSE (model.isDirty());
    EXPECT_EQ (model.getCurrentPresetFile(), file);
}
} // namespace
