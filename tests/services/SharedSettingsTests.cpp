/*
 * Checks SharedSettings, one settings object per maker and product, shared by every holder until
 * the last one releases it. The file lives under the XDG config folder. It is written when the
 * last holder lets go, even with no changes, and read back on the next acquire. Damaged or
 * unusable files read as an empty "settings" tree. Concurrent holders create the object once. The
 * fixture clears the test folders before each test. Its helpers write raw file content and read
 * back the "settings" element stored inside a PROPERTIES/VALUE document. Every acquire in a test
 * is matched by one releaseSettings, so each test ends with no holders.
 */
#include "OrynProductInfo.h"
#include "TestFolders.h"
#include "TestProcessor.h"
#include "services/SharedSettings.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
using mv::pluginCore::SharedSettings;

// The names come from the product description, so this reaches the same object the processor uses.
SharedSettings* acquire()
{
    const auto& product = OrynProductInfo::get();
    return SharedSettings::acquireSettings (product.makerName, product.productName);
}

juce::File settingsFileOf (const mv::pluginCore::ProductInfo& product)
{
    return SharedSettings::getSettingsFile (product.makerName, product.productName);
}

class Settings : public testing::Test
{
protected:
    void SetUp() override { oryn::test::TestFolders::clear(); }

    static juce::File settingsFile()
    {
        // The expected path is the maker folder, then the product folder, then the product name
        // with ".settings".
        return oryn::test::TestFolders::configHome().getChildFile ("Morvak/Oryn/Oryn.settings");
    }

    static void writeSettingsFile (const juce::MemoryBlock& content)
    {
        // ASSERT inside a void helper returns only from the helper, so a test that calls it keeps
        // running after a failed write.
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (settingsFile().replaceWithData (content.getData(), content.getSize()));
    }

    static void writeSettingsFile (const juce::String& content)
    {
        writeSettingsFile (juce::MemoryBlock (content.toRawUTF8(), content.getNumBytesAsUTF8()));
    }

    /** The "settings" element stored in the file, or nullptr. */
    static std::unique_ptr<juce::XmlElement> storedTree()
    {
        // Accepts only a PROPERTIES root holding a VALUE named "settings" with a child element. It
        // copies that child so the copy outlives the parsed document.
        auto document = juce::parseXML (settingsFile());
        if (document == nullptr || ! document->hasTagName ("PROPERTIES"))
            return nullptr;

        auto* value = document->getChildByAttribute ("name", "settings");
        if (value == nullptr || value->getFirstChildElement() == nullptr)
            return nullptr;

        return std::make_unique<juce::XmlElement> (*value->getFirstChildElement());
    }
};

TEST_F (Settings, FileLivesInTheXdgConfigFolder)
{
    EXPECT_EQ (settingsFileOf (OrynProductInfo::get()), settingsFile());

    // The folder and name come from the product handed in, nothing else.
    EXPECT_EQ (SharedSettings::getSettingsFile ("Maker", "Other"),
               oryn::test::TestFolders::configHome().getChildFile ("Maker/Other/Other.settings"));
}

TEST_F (Settings, RelativeXdgConfigHomeIsIgnored)
{
    // The absolute folder is saved so it can be put back once the relative value has been tried.
    const auto configHome = oryn::test::TestFolders::configHome().getFullPathName();
    ::setenv ("XDG_CONFIG_HOME", "relative/folder", 1);

    const auto file = settingsFileOf (OrynProductInfo::get());

    ::setenv ("XDG_CONFIG_HOME", configHome.toRawUTF8(), 1);
    // A relative XDG_CONFIG_HOME is ignored and the file goes under the home folder's .config.
    EXPECT_EQ (file, oryn::test::TestFolders::home().getChildFile (".config/Morvak/Oryn/Oryn.settings"));
}

TEST_F (Settings, HoldersShareOneTreeThatSurvivesInTheFile)
{
    auto* first = acquire();
    auto* second = acquire();
    // A second acquire while the first is held returns the same object, so a value set through one
    // is read through the other.
    ASSERT_EQ (first, second);

    first->setValue ("defaultWidth", "1234");
    EXPECT_EQ (second->getValue ("defaultWidth"), "1234");
    EXPECT_EQ (second->getTree().getProperty ("defaultWidth").toString(), "1234");

    SharedSettings::releaseSettings();
    // One holder remains after the first release, so nothing has been written yet.
    EXPECT_FALSE (settingsFile().exists()) << "written before the last holder went";
    SharedSettings::releaseSettings();

    // Acquiring again after the last release creates a new object, which reads the value back from
    // the file.
    auto* reloaded = acquire();
    EXPECT_EQ (reloaded->getValue ("defaultWidth"), "1234");
    SharedSettings::releaseSettings();
}

TEST_F (Settings, LastHolderWritesTheFileEvenWithoutChanges)
{
    ASSERT_FALSE (settingsFile().exists());

    // Nothing is changed, yet the last release still writes a file holding an empty settings
    // element.
    acquire();
    SharedSettings::releaseSettings();

    const auto tree = storedTree();
    ASSERT_NE (tree, nullptr);
    EXPECT_TRUE (tree->hasTagName ("settings"));
    EXPECT_EQ (tree->getNumAttributes(), 0);
    EXPECT_EQ (tree->getNumChildElements(), 0);
}

TEST_F (Settings, ProcessorHoldsTheSettingsForItsLifetime)
{
    {
        oryn::test::TestProcessor processor;
        processor.getSettings().setValue ("defaultHeight", "777");
        // The processor still holds the settings, so the file appears only once the processor is
        // destroyed at the end of the block.
        EXPECT_FALSE (settingsFile().exists());
    }

    const auto tree = storedTree();
    ASSERT_NE (tree, nullptr);
    EXPECT_EQ (tree->getStringAttribute ("defaultHeight"), "777");
}

TEST_F (Settings, HandEditedCheckForUpdatesIsRead)
{
    writeSettingsFile (R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="settings">
    <settings checkForUpdates="0" lastVersionCheck="1700000000000"/>
  </VALUE>
</PROPERTIES>
)");

    auto* settings = acquire();
    // The fallback "1" is returned only when the key is absent, so the file's "0" is what comes
    // back.
    const auto checkForUpdates = settings->getValue ("checkForUpdates", "1");
    EXPECT_EQ (checkForUpdates, "0");
    EXPECT_NE (checkForUpdates, "1") << "only \"1\" turns the check on";
    // getLargeIntValue keeps a value too large for 32 bits.
    EXPECT_EQ (settings->getValue ("lastVersionCheck", "0").getLargeIntValue(), 1700000000000);
    SharedSettings::releaseSettings();
}

TEST_F (Settings, DamagedFilesReadAsEmpty)
{
    // The fixed seed gives the same noise on every run.
    juce::Random random (4242);
    juce::MemoryBlock noise (4096);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    // Puts four given characters in front of the noise, so the file starts like the layout named
    // in its case but continues as garbage.
    auto withMagic = [&noise] (const char* magic)
    {
        juce::MemoryBlock block (magic, 4);
        block.append (noise.getData(), noise.getSize());
        return block;
    };

    const std::pair<const char*, juce::MemoryBlock> files[] = {
        { "text", juce::MemoryBlock ("not <xml", 8) },
        { "noise", noise },
        { "binary layout", withMagic ("PROP") },
        { "compressed layout", withMagic ("CPRP") },
        { "blank", juce::MemoryBlock (" ", 1) },
    };

    for (const auto& [name, content] : files)
    {
        SCOPED_TRACE (name);
        writeSettingsFile (content);

        auto* settings = acquire();
        // Whatever the damage, acquire yields an empty "settings" tree and callers get their own
        // defaults.
        EXPECT_TRUE (settings->getTree().hasType ("settings"));
        EXPECT_EQ (settings->getTree().getNumProperties(), 0);
        EXPECT_EQ (settings->getValue ("checkForUpdates", "1"), "1");
        SharedSettings::releaseSettings();
    }
}

TEST_F (Settings, UnusableSettingsValuesReadAsEmpty)
{
    // A value that is not XML, a child with a different tag, and a VALUE name differing only in
    // case are all ignored, so these names are matched case-sensitively.
    const char* const documents[] = {
        R"(<PROPERTIES><VALUE name="settings" val="not xml"/></PROPERTIES>)",
        R"(<PROPERTIES><VALUE name="settings"><other checkForUpdates="0"/></VALUE></PROPERTIES>)",
        R"(<PROPERTIES><VALUE name="Settings"><settings checkForUpdates="0"/></VALUE></PROPERTIES>)",
    };

    for (const auto* document : documents)
    {
        SCOPED_TRACE (document);
        writeSettingsFile (document);

        auto* settings = acquire();
        EXPECT_TRUE (settings->getTree().hasType ("settings"));
        EXPECT_EQ (settings->getTree().getNumProperties(), 0);
        SharedSettings::releaseSettings();
    }
}

TEST_F (Settings, ConcurrentHoldersCreateOneObject)
{
    constexpr int numThreads = 8;
    // The creation count covers the whole process, so only the difference made by this test is
    // compared.
    const int creationsBefore = SharedSettings::getCreationCount();

    std::mutex mutex;
    std::condition_variable allHolding;
    int holding = 0;
    std::vector<SharedSettings*> seen (numThreads, nullptr);
    std::vector<std::thread> threads;

    for (int i = 0; i < numThreads; ++i)
    {
        threads.emplace_back ([&, i]
                              {
                                  // Each thread acquires, then waits until all eight hold the
                                  // object before releasing. This means no release can drop the
                                  // count to zero while another thread is still about to acquire,
                                  // which would rightly create a second object.
                                  seen[(size_t) i] = acquire();
                                  {
                                      // Nobody lets go before everybody holds it.
                                      std::unique_lock<std::mutex> sl (mutex);
                                      ++holding;
                                      allHolding.notify_all();
                                      allHolding.wait (sl, [&] { return holding == numThreads; });
                                  }
                                  SharedSettings::releaseSettings(); });
    }

    for (auto& t : threads)
        t.join();

    // Exactly one object was created, and every thread saw the same pointer.
    EXPECT_EQ (SharedSettings::getCreationCount() - creationsBefore, 1);
    for (auto* s : seen)
        EXPECT_EQ (s, seen.front());
}

TEST_F (Settings, ChurnWhileHeldNeverRecreatesTheObject)
{
    constexpr int numThreads = 6;
    constexpr int cyclesPerThread = 2000;

    // The main thread holds a reference throughout, so 6 x 2000 acquire and release pairs never
    // bring the count to zero and must never create a new object.
    auto* held = acquire();
    const int creationsBefore = SharedSettings::getCreationCount();
    std::atomic<int> mismatches{ 0 };
    std::vector<std::thread> threads;

    for (int i = 0; i < numThreads; ++i)
    {
        threads.emplace_back ([&]
                              {
                                  for (int cycle = 0; cycle < cyclesPerThread; ++cycle)
                                  {
                                      if (acquire() != held)
                                          ++mismatches;
                                      SharedSettings::releaseSettings();
                                  } });
    }

    for (auto& t : threads)
        t.join();

    EXPECT_EQ (SharedSettings::getCreationCount(), creationsBefore);
    EXPECT_EQ (mismatches.load(), 0);
    // Releases the main thread's reference, leaving no holders for the next test.
    SharedSettings::releaseSettings();
}
} // namespace
