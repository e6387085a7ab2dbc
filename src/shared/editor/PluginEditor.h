#pragma once

#include "LookAndFeel.h"
#include "PluginMoveDetector.h"
#include "SharedLookAndFeel.h"
#include "processor/EditorSizing.h"
#include "processor/PluginProcessor.h"
#include "services/UpdateChecker.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

namespace mv::pluginCore
{
/** The maker's editor base: the shared look and feel, the settings, the size policy of the
    window (limits, fixed aspect ratio, clamping to the display, corner resizer, remembered
    size), the host-window watcher that closes popup menus, the host's parameter query and the
    update machinery. Products derive from it and add their panels. */
class PluginEditor : public juce::AudioProcessorEditor,
                     public UpdateChecker::Listener,
                     public PluginMoveDetector::Listener,
                     public EditorSizing
{
public:

    /** A display as the size policy sees it: its whole area and the part left free by menu
        bars and docks. */
    struct DisplayArea
    {
        juce::Rectangle<int> totalArea, userArea;
    };
    using DisplaySource = std::function<std::vector<DisplayArea>()>;

    explicit PluginEditor (PluginProcessor& owner);
    ~PluginEditor() override;

    //==============================================================================
    SizeLimits getSizeLimits() const override = 0;
    /** Width / height, or 0 for a free ratio. */
    double getAspectRatio() const override = 0;
    void versionChecked (UpdateChecker&, bool updateAvailable, juce::int64 releaseDate) override;
    void changeLogReceived (UpdateChecker&, const juce::String& changeLog) override;
    /** Side of the corner resizer: 5 % of the editor height. */
    virtual int getResizerSize() const;
    void foregroundChanged (PluginMoveDetector&, bool inBackground) override;
    void editorMoved (PluginMoveDetector&) override;
    void scaleChanged (PluginMoveDetector&, bool evenScale) override;

    void focusLost (FocusChangeType) override;
    int getControlParameterIndex (juce::Component&) override;

    //==============================================================================
    /** Called once the first size is set; from then on resizes are remembered in the settings. */
    void setInitialised() override { initialised = true; }
    bool isInitialised() const noexcept { return initialised; }

    juce::ComponentBoundsConstrainer& getSizeConstrainer() noexcept { return constrainer; }
    juce::ResizableCornerComponent* getCornerResizer() const noexcept { return cornerResizer.get(); }
    UpdateChecker& getUpdateChecker() noexcept { return *updateChecker; }
    PluginMoveDetector& getMoveDetector() noexcept { return *moveDetector; }
    PluginProcessor& getPluginProcessor() noexcept { return pluginProcessor; }

    bool shouldCheckForUpdates() const noexcept { return checkForUpdates; }
    juce::int64 getLastVersionCheck() const noexcept { return lastVersionCheck; }
    juce::int64 getLastChangeLogTime() const noexcept { return lastChangeLogTime; }

    /** Replaces the desktop's display list for every editor of the process (tests, or hosts
        that report displays wrongly); an empty function restores the desktop's list. */
    static void setDisplaySource (DisplaySource source);
    static std::vector<DisplayArea> getDisplays();

    /** The display an editor at this position belongs to: the first whose whole area holds
        it, else the one whose centre is nearest (the later one of equal distances). */
    static std::optional<DisplayArea> chooseDisplay (const std::vector<DisplayArea>& displays, juce::Point<int> position);

    static constexpr int resizeMarginForHost = 90;
    static constexpr int shrinkMarginHeight = 100;
    static constexpr int shrinkMarginWidth = 10;
    static constexpr float resizerSizeFactor = 0.05f;

    static inline const juce::Identifier defaultWidthKey{ "defaultWidth" };
    static inline const juce::Identifier defaultHeightKey{ "defaultHeight" };
    static inline const juce::Identifier checkForUpdatesKey{ "checkForUpdates" };
    static inline const juce::Identifier lastVersionCheckKey{ "lastVersionCheck" };
    static inline const juce::Identifier lastChangeLogTimeKey{ "lastChangeLogTime" };

private:
    class PluginEditorListener : public juce::ComponentListener
    {
    public:
        explicit PluginEditorListener (PluginEditor& e) : editor (e) {}
        void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    private:
        PluginEditor& editor;
    };

    /** A counted reference to the process's settings object. */
    struct SettingsHolder
    {
        explicit SettingsHolder (const ProductInfo& product)
            : settings (*SharedSettings::acquireSettings (product.makerName, product.productName))
        {
        }
        ~SettingsHolder() { SharedSettings::releaseSettings(); }
        SharedSettings& settings;
        JUCE_DECLARE_NON_COPYABLE (SettingsHolder)
    };

    void handleResize();
    void storeSize (int width, int height);

    SharedLookAndFeel<LookAndFeel> sharedLookAndFeel;
    std::unique_ptr<juce::ResizableCornerComponent> cornerResizer;
    std::unique_ptr<PluginEditorListener> editorListener;
    SettingsHolder settingsHolder;
    PluginProcessor& pluginProcessor;
    // The change-log overlay joins here, as the bottom child.
    std::unique_ptr<PluginMoveDetector> moveDetector;
    juce::ComponentBoundsConstrainer constrainer;
    std::unique_ptr<UpdateChecker> updateChecker;
    bool checkForUpdates = true;
    juce::int64 lastVersionCheck = 0;
    juce::int64 lastChangeLogTime = 0;
    bool initialised = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
} // namespace mv::pluginCore
