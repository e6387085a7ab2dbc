/*
 * Implements the shared plug-in editor. The constructor loads the update-check settings, installs
 * the aspect-ratio constrainer and the corner resizer, and registers a listener that routes the
 * editor's resizes to handleResize. handleResize publishes the size to the shared look and feel
 * and shrinks the editor to fit its display. It then places the resizer and stores the size in the
 * processor and, once initialised, in the settings. Popup menus are dismissed when the editor
 * moves, settles on a new size, loses focus or goes to the background. The display list can be
 * replaced for the whole process through setDisplaySource.
 */
#include "PluginEditor.h"

#include "HostParameterControl.h"

namespace mv::pluginCore
{
namespace
{
    PluginEditor::DisplaySource& displaySourceOverride()
    {
        // A function-local static shared by every editor in the process; while it is empty,
        // getDisplays asks the desktop.
        static PluginEditor::DisplaySource source;
        return source;
    }

    juce::int64 readMilliseconds (const SharedSettings& settings, const juce::Identifier& key)
    {
        // For example, " 1700 " trims to digits and reads as 1700, while "-5" or "12s" reads as 0.
        const auto text = settings.getValue (key).trim();
        // Only plain decimal digits: anything else reads as "never".
        if (text.isEmpty() || ! text.containsOnly ("0123456789"))
            return 0;
        return text.getLargeIntValue();
    }

    juce::String findHostParameterID (juce::Component& component, HostParameterControl::Kind kind, bool& found)
    {
        // The search starts at the parent, so the component itself is never matched. The nearest
        // ancestor of the requested kind wins and sets found even when its ID is empty.
        for (auto* c = component.getParentComponent(); c != nullptr; c = c->getParentComponent())
            if (auto* control = dynamic_cast<HostParameterControl*> (c))
                if (control->getHostParameterControlKind() == kind)
                {
                    found = true;
                    return control->getHostParameterID();
                }
        return {};
    }
} // namespace

//==============================================================================
PluginEditor::PluginEditor (PluginProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      sharedLookAndFeel (owner.getProductInfo().fonts),
      settingsHolder (owner.getProductInfo()),
      pluginProcessor (owner)
{
    moveDetector = std::make_unique<PluginMoveDetector> (*this);
    // Runs the scale handler once for the current scale before listening, so the starting scale is
    // applied without waiting for a change.
    scaleChanged (*moveDetector, moveDetector->isEvenScale());
    moveDetector->addListener (this);

    auto& settings = settingsHolder.settings;
    lastVersionCheck = readMilliseconds (settings, lastVersionCheckKey);
    lastChangeLogTime = readMilliseconds (settings, lastChangeLogTimeKey);
    // Update checks default to on; any stored value other than "1" turns them off.
    checkForUpdates = settings.getValue (checkForUpdatesKey, "1") == "1";

    setConstrainer (&constrainer);
    setResizable (true, false);

    cornerResizer = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    cornerResizer->setAlwaysOnTop (true);
    addAndMakeVisible (*cornerResizer);

    editorListener = std::make_unique<PluginEditorListener> (*this);
    addComponentListener (editorListener.get());

    const auto& product = owner.getProductInfo();
    updateChecker = std::make_unique<UpdateChecker> (product.productName, product.versionString);
    updateChecker->addListener (this);
}

PluginEditor::~PluginEditor()
{
    // The editor stops listening to itself and to the update checker before those objects are
    // reset below.
    removeComponentListener (editorListener.get());
    updateChecker->removeListener (this);
    juce::PopupMenu::dismissAllActiveMenus();

    updateChecker.reset();
    moveDetector.reset();
    editorListener.reset();
    cornerResizer.reset();
}

//==============================================================================
void PluginEditor::versionChecked (UpdateChecker&, bool, juce::int64)
{
}

void PluginEditor::changeLogReceived (UpdateChecker&, const juce::String&)
{
}

int PluginEditor::getResizerSize() const
{
    // The resizer's side follows the editor height, rounded to whole pixels.
    return juce::roundToInt ((float) getHeight() * resizerSizeFactor);
}

void PluginEditor::foregroundChanged (PluginMoveDetector&, bool inBackground)
{
    if (inBackground)
        juce::PopupMenu::dismissAllActiveMenus();
}

void PluginEditor::editorMoved (PluginMoveDetector&)
{
    juce::PopupMenu::dismissAllActiveMenus();
}

void PluginEditor::scaleChanged (PluginMoveDetector&, bool)
{
}

void PluginEditor::focusLost (FocusChangeType)
{
    juce::PopupMenu::dismissAllActiveMenus();
}

int PluginEditor::getControlParameterIndex (juce::Component& component)
{
    bool found = false;
    // Slider controls take precedence over toggle controls among the ancestors; a component inside
    // neither falls back to its own component ID.
    auto id = findHostParameterID (component, HostParameterControl::Kind::slider, found);
    if (! found)
        id = findHostParameterID (component, HostParameterControl::Kind::toggle, found);
    if (! found)
        id = component.getComponentID();

    // -1 means no host parameter: either the ID is empty or the parameter state does not know it.
    if (id.isEmpty())
        return -1;

    if (auto* parameter = pluginProcessor.getParameterState().getParameter (id))
        return parameter->getParameterIndex();
    return -1;
}

//==============================================================================
void PluginEditor::setDisplaySource (DisplaySource source)
{
    displaySourceOverride() = std::move (source);
}

std::vector<PluginEditor::DisplayArea> PluginEditor::getDisplays()
{
    // An installed source replaces the desktop's display list entirely.
    if (auto& source = displaySourceOverride())
        return source();

    std::vector<DisplayArea> result;
    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
        result.push_back ({ d.totalArea, d.userArea });
    return result;
}

std::optional<PluginEditor::DisplayArea> PluginEditor::chooseDisplay (const std::vector<DisplayArea>& displays, juce::Point<int> position)
{
    // A display containing the position wins outright, first in list order. Otherwise the display
    // whose centre is nearest wins, with ties going to the later one because of the <=. An empty
    // list yields nothing.
    for (const auto& d : displays)
        if (d.totalArea.contains (position))
            return d;

    std::optional<DisplayArea> nearest;
    auto nearestDistance = std::numeric_limits<int>::max();
    for (const auto& d : displays)
    {
        const juce::Point<int> centre (d.totalArea.getX() + d.totalArea.getWidth() / 2,
                                       d.totalArea.getY() + d.totalArea.getHeight() / 2);
        // The distance is truncated to whole pixels before comparing.
        const auto distance = (int) centre.toDouble().getDistanceFrom (position.toDouble());
        if (distance <= nearestDistance)
        {
            nearestDistance = distance;
            nearest = d;
        }
    }
    return nearest;
}

//==============================================================================
void PluginEditor::PluginEditorListener::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // Only size changes go on to handleResize.
    if (wasResized)
        editor.handleResize();
}

void PluginEditor::handleResize()
{
    const auto w = getWidth(), h = getHeight();

    // Only the shared LookAndFeel type records the editor size; any other look and feel is left
    // alone.
    if (auto* shared = dynamic_cast<LookAndFeel*> (&getLookAndFeel()))
    {
        shared->editorWidth = w;
        shared->editorHeight = h;
    }

    // The change-log overlay takes (0, 0, w, h) here once it exists.

    // Without a usable display (no desktop, or one too small for the margins) the size is
    // kept as it is: shrinking to fit nothing would leave an empty window.
    const auto display = chooseDisplay (getDisplays(), getPosition());
    // The margins must fit inside the user area, otherwise the shrink below could produce zero or
    // negative sizes.
    const auto usable = display.has_value() && display->userArea.getWidth() > shrinkMarginWidth
                        && display->userArea.getHeight() > shrinkMarginHeight;

    if (usable)
    {
        const auto dw = display->userArea.getWidth(), dh = display->userArea.getHeight();
        const auto ratio = getAspectRatio();

        if (auto* c = getConstrainer())
        {
            // The maximum height leaves resizeMarginForHost pixels of the usable height free.
            c->setMaximumSize (dw, dh - resizeMarginForHost);
            c->setFixedAspectRatio (ratio);
        }

        const auto a = (float) ratio;
        // A ratio of zero means no fixed aspect, so only the overflowing sides are shrunk and the
        // other side keeps its size.
        const auto freeRatio = juce::approximatelyEqual (a, 0.0f);

        // Each shrink calls this again at once; that call stores the corrected size.
        if (w > dw)
        {
            // The new width is the usable width minus the margin. With a fixed ratio the height is
            // derived from it, for example width 1800 at ratio 2 gives height 900.
            const auto newWidth = dw - shrinkMarginWidth;
            const auto newHeight = ! freeRatio ? juce::roundToInt ((float) newWidth / a)
                                               : (h > dh ? dh - shrinkMarginHeight : h);
            setSize (newWidth, newHeight);
            return;
        }

        if (h > dh)
        {
            // Reached only when the width already fits; with a fixed ratio the width is derived
            // from the new height.
            const auto newHeight = dh - shrinkMarginHeight;
            const auto newWidth = ! freeRatio ? juce::roundToInt ((float) newHeight * a) : w;
            setSize (newWidth, newHeight);
            return;
        }
    }

    // Reached only once the size fits or no display is usable, so menus are dismissed and the size
    // is stored only for a settled size.
    juce::PopupMenu::dismissAllActiveMenus();

    if (cornerResizer != nullptr)
    {
        const auto s = getResizerSize();
        cornerResizer->setBounds (w - s, h - s, s, s);
    }

    storeSize (w, h);
}

void PluginEditor::storeSize (int width, int height)
{
    // The processor receives every settled size, including the first.
    pluginProcessor.setEditorSize (width, height);

    // The first sizing comes from the host state or the settings themselves: not a choice
    // of the user's, so not remembered.
    if (initialised)
    {
        auto& settings = settingsHolder.settings;
        settings.setValue (defaultWidthKey, juce::String (width));
        settings.setValue (defaultHeightKey, juce::String (height));
    }
}
} // namespace mv::pluginCore
