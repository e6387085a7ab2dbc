/*
 * Implements the preset strip. A name button opens a menu rebuilt from disk on every opening, and
 * two chevron buttons step through the preset paths the last rebuild collected. Menu ids 1 to 4
 * are fixed actions, while ids from firstPresetItemId upwards map in menu order onto indexes of
 * presetFiles, so rebuildMenu fills both together. Manager news (dirty flag, preset loaded) arrive
 * through an AsyncPresetsListener and only refresh the name.
 */
#include "PresetsBar.h"

#include "presets/PresetFolderSearch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    #include <sys/stat.h>
#endif

namespace mv::pluginCore
{
namespace
{
    // The chevron's outline: one stroke through three points, in units of the arrow's box.
    constexpr float chevronLeft = 1.0f;
    constexpr float chevronRight = 8.0f;
    constexpr float chevronTop = 1.0f;
    constexpr float chevronBottom = 15.5f;
    constexpr float chevronThickness = 2.0f;

    /** Writable, and not marked read-only: the superuser may write anywhere, yet a preset the
        user locked must not be offered for overwriting. */
    bool isWritableFile (const juce::File& file)
    {
        // Without write access nothing else is checked.
        if (! file.hasWriteAccess())
            return false;

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
        struct stat info;
        if (stat (file.getFullPathName().toRawUTF8(), &info) != 0)
            return false;
        // Any write bit in the mode is enough; a file with all three cleared counts as locked even
        // when the access check passed, as it does for the superuser.
        return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
#else
        // Elsewhere write access alone decides.
        return true;
#endif
    }

    void revealWithFileManager (const juce::File& folder)
    {
        // Starts the desktop's file manager and returns at once; without one nothing happens.
        folder.revealToUser();
    }
} // namespace

PresetsBar::PresetsBar (PresetsManager& manager)
    : presetsManager (manager), folderRevealer (revealWithFileManager)
{
    setOpaque (true);
    // The menu opens on mouse down, like a combo box.
    nameButton.setTriggeredOnMouseDown (true);

    for (auto* button : { static_cast<juce::Button*> (&previousButton), static_cast<juce::Button*> (&nextButton), static_cast<juce::Button*> (&nameButton) })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    AsyncPresetsListener::Callbacks callbacks;
    callbacks.dirtyChanged = [this] (bool)
    { refreshName(); };
    callbacks.presetLoaded = [this] (const juce::File&)
    { refreshName(); };
    presetNews = std::make_unique<AsyncPresetsListener> (presetsManager, std::move (callbacks));

    // Built once now, so that the arrows work before the menu has ever been opened.
    rebuildMenu();
    updateArrowImages();
    // Queues one name refresh for the message loop, once construction has finished.
    triggerAsyncUpdate();
}

PresetsBar::~PresetsBar()
{
    // Manager callbacks are stopped first, then any queued refresh is dropped, so neither can run
    // on a bar being destroyed.
    presetNews.reset();
    cancelPendingUpdate();

    for (auto* button : { static_cast<juce::Button*> (&previousButton), static_cast<juce::Button*> (&nextButton), static_cast<juce::Button*> (&nameButton) })
        button->removeListener (this);
}

//==============================================================================
void PresetsBar::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));
}

void PresetsBar::resized()
{
    // A look and feel that implements LookAndFeelMethods takes over the whole layout.
    if (auto* methods = dynamic_cast<LookAndFeelMethods*> (&getLookAndFeel()))
    {
        methods->positionPresetsBarComponents (*this, nameButton, previousButton, nextButton);
        return;
    }

    const auto w = getWidth(), h = getHeight();
    const auto side = juce::jmin (w, h);
    const auto inset = h / 6;
    // Fallback layout, for example w = 200 and h = 30: side = 30 and inset = 5, so the previous
    // arrow is (0, 5, 30, 20).
    previousButton.setBounds (0, inset, side, juce::jmax (0, h - 2 * inset));

    // Continuing the example, nextWidth = min(170, 30) = 30, so the next arrow is (170, 0, 30, 30)
    // and the name button fills (30, 0, 140, 30).
    const auto nextWidth = juce::jmin (w - side, h);
    nextButton.setBounds (w - nextWidth, 0, nextWidth, h);
    nameButton.setBounds (side, 0, w - side - nextWidth, h);
}

void PresetsBar::colourChanged()
{
    // The arrow fills are derived from the background colour, so they are rebuilt whenever it
    // changes.
    updateArrowImages();
}

juce::Path PresetsBar::createChevron()
{
    juce::Path centreLine;
    centreLine.startNewSubPath (chevronLeft, chevronTop);
    // The tip sits at (8, 8.25), halfway down between the two ends.
    centreLine.lineTo (chevronRight, (chevronTop + chevronBottom) * 0.5f);
    centreLine.lineTo (chevronLeft, chevronBottom);

    juce::Path outline;
    juce::PathStrokeType (chevronThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, centreLine);
    // Non-zero winding fills the overlapping parts of the stroke at the rounded joint solidly.
    outline.setUsingNonZeroWinding (true);
    return outline;
}

void PresetsBar::updateArrowImages()
{
    const auto base = findColour (backgroundColourId);

    const auto makeImage = [&] (const juce::Path& shape, float contrast)
    {
        auto image = std::make_unique<juce::DrawablePath>();
        image->setPath (shape);
        // Each state overlays the bar colour with its contrasting colour at a growing amount, so
        // the arrow gets stronger on hover and stronger again when pressed.
        image->setFill (base.contrasting (contrast));
        return image;
    };

    const auto setImages = [&] (juce::DrawableButton& button, const juce::Path& shape)
    {
        const auto normal = makeImage (shape, arrowNormalContrast);
        const auto over = makeImage (shape, arrowOverContrast);
        const auto down = makeImage (shape, arrowDownContrast);
        button.setImages (normal.get(), over.get(), down.get());
    };

    const auto chevron = createChevron();
    setImages (nextButton, chevron);

    auto mirrored = chevron;
    // Mirroring moves the shape into negative x; ImageFitted scales the drawable's own bounds into
    // the button, so that does not shift it.
    mirrored.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));
    setImages (previousButton, mirrored);
}

//==============================================================================
bool PresetsBar::canSaveCurrentPreset() const
{
    const auto& current = presetsManager.getCurrentPresetFile();
    // Only an existing file inside the user folder that passes the write check qualifies, so
    // factory and designer presets are never offered for Save.
    return current.existsAsFile()
           && current.isAChildOf (presetsManager.getUserFolder())
           && isWritableFile (current);
}

bool PresetsBar::isInitPresetAvailable() const
{
    const auto& init = presetsManager.getInitPresetFile();
    // Init is offered only for an existing, visible file that carries the preset extension.
    return init.existsAsFile() && ! init.isHidden()
           && init.getFileName().endsWithIgnoreCase (presetsManager.getExtension());
}

void PresetsBar::rebuildMenu()
{
    menu.clear();
    presetFiles.clear();

    // Save is listed but disabled when the current preset may not be overwritten.
    menu.addItem (saveItemId, TRANS ("Save"), canSaveCurrentPreset());
    menu.addItem (saveAsItemId, TRANS ("Save as") + "...");
    menu.addSeparator();

    if (isInitPresetAvailable())
        menu.addItem (initItemId, TRANS ("Init"));

    menu.addItem (showLocationItemId, TRANS ("Show presets location") + "...");

    // Preset ids restart at the first preset id on every rebuild, in step with the cleared
    // presetFiles.
    firstPresetItemId = firstPresetItemIdValue;
    auto nextItemId = firstPresetItemId;

    const auto wildcard = presetsManager.getWildcard();
    // The sections appear in this order, and ids keep counting across them.
    const std::pair<juce::File, juce::String> sections[] = {
        { presetsManager.getUserFolder(), "User Presets" },
        { presetsManager.getFactoryFolder(), presetsManager.getMakerName() + " Presets" },
        { presetsManager.getDesignerFolder(), "Designer Presets" },
    };

    for (const auto& [folder, title] : sections)
    {
        // A folder without presets gets neither a header nor items.
        if (! PresetFolderSearch::folderContainsPresets (folder, wildcard))
            continue;

        menu.addSectionHeader (juce::translate (title));
        addPresetItems (menu, PresetListing::list (folder, presetsManager.getExtension(), presetsManager.getInitPresetFile()), nextItemId);
    }
}

void PresetsBar::addPresetItems (juce::PopupMenu& target, const std::vector<PresetListing::Entry>& entries, int& nextItemId)
{
    const auto& current = presetsManager.getCurrentPresetFile();
    const auto currentPath = current.getFullPathName();

    for (const auto& entry : entries)
    {
        if (entry.isGroup())
        {
            juce::PopupMenu subMenu;
            addPresetItems (subMenu, entry.entries, nextItemId);
            // A group is ticked when the current preset lies somewhere inside its folder.
            target.addSubMenu (entry.label, subMenu, true, nullptr, current.isAChildOf (entry.file));
            continue;
        }

        const auto path = entry.file.getFullPathName();
        // Paths match ignoring case; an empty current path ticks nothing.
        target.addItem (nextItemId++, entry.label, true, currentPath.isNotEmpty() && path.equalsIgnoreCase (currentPath));
        // The path is added right after its id is taken, so id minus firstPresetItemId is its
        // index here.
        presetFiles.add (path);
    }
}

//==============================================================================
void PresetsBar::buttonClicked (juce::Button* button)
{
    if (button == &nameButton)
        showMenu();
    else if (button == &nextButton)
        stepPreset (1);
    else if (button == &previousButton)
        stepPreset (-1);
}

void PresetsBar::showMenu()
{
    // Rebuilt on every opening so the menu reflects the disk as it is now.
    rebuildMenu();

    auto options = juce::PopupMenu::Options()
                       .withTargetComponent (&nameButton)
                       .withStandardItemHeight (juce::roundToInt ((float) nameButton.getHeight() * menuItemHeightFactor))
                       .withMinimumWidth (nameButton.getWidth());

    // Inside an editor the menu is drawn as a child of it, not as a separate desktop window.
    if (auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>())
        options = options.withParentComponent (editor);

    // The weak reference makes a choice that arrives after the bar was deleted do nothing.
    menu.showMenuAsync (options, [safeThis = juce::WeakReference<PresetsBar> (this)] (int result)
                        {
                            if (auto* bar = safeThis.get())
                                bar->menuItemChosen (result); });
}

void PresetsBar::menuItemChosen (int result)
{
    if (result <= 0)
        return;

    switch (result)
    {
        case saveItemId:
            // Checked again: the current preset may have changed since the menu was built,
            // and a factory or read-only file must never be overwritten.
            if (canSaveCurrentPreset())
                presetsManager.savePreset (presetsManager.getCurrentPresetFile(), false);
            break;

        case saveAsItemId:
            presetsManager.savePresetAs (true);
            break;

        case initItemId:
            presetsManager.loadPreset (presetsManager.getInitPresetFile());
            break;

        case showLocationItemId:
            if (folderRevealer)
                folderRevealer (presetsManager.getUserFolder());
            break;

        default:
            // For example, with the first preset id 5, id 7 loads presetFiles[2].
            loadPresetAt (result - firstPresetItemId);
            break;
    }
}

void PresetsBar::loadPresetAt (int index)
{
    // An index outside the list loads nothing, like a file that has vanished.
    if (juce::isPositiveAndBelow (index, presetFiles.size()))
        presetsManager.loadPreset (juce::File (presetFiles[index]));
}

void PresetsBar::stepPreset (int step)
{
    const auto count = presetFiles.size();
    if (count == 0)
        return;

    // Not found means no current preset or one outside the listed folders; then the first entry is
    // loaded.
    const auto index = presetFiles.indexOf (presetsManager.getCurrentPresetFile().getFullPathName());
    if (index < 0)
    {
        loadPresetAt (0);
        return;
    }

    // Adding count again keeps the index non-negative: from index 0 with step -1 and count 5, (-1
    // % 5 + 5) % 5 = 4, the last entry.
    loadPresetAt (((index + step) % count + count) % count);
}

//==============================================================================
void PresetsBar::refreshName()
{
    const auto& current = presetsManager.getCurrentPresetFile();
    // A default File means nothing is current yet, so the button keeps its existing text.
    if (current == juce::File())
        return;

    auto text = current.getFileNameWithoutExtension();
    if (presetsManager.isDirty())
        text << dirtyMark;

    // The text is only set when it differs, which avoids needless repaints on repeated news.
    if (nameButton.getButtonText() != text)
        nameButton.setButtonText (text);
}

void PresetsBar::handleAsyncUpdate()
{
    refreshName();
}

void PresetsBar::deliverPendingUpdates()
{
    presetNews->deliverPending();
    // Runs any queued async refresh at once instead of waiting for the message loop.
    handleUpdateNowIfNeeded();
}

void PresetsBar::setFolderRevealer (FolderRevealer revealer)
{
    // An empty function restores the default file-manager revealer.
    folderRevealer = revealer ? std::move (revealer) : FolderRevealer (revealWithFileManager);
}
} // namespace mv::pluginCore
