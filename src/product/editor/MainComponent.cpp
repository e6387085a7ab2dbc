/*
 * Builds the editor's main panel from parameter-bound slider and toggle controls, and arranges
 * them proportionally to the panel's size in resized. Listeners on seven watched parameters only
 * raise refreshPending. The timer picks that flag up on the message thread and
 * refreshDisplayStates recomputes enabled, visible and thumb-colour states. rebuildToggleButtons
 * replaces every toggle and the lock button, then redoes accessibility names, focus order and
 * layout. The lock button edits the processor's list of locked parameter IDs and dims the dry and
 * wet thumbs while it is on.
 */
#include "MainComponent.h"

#include "OrynLookAndFeel.h"
#include "PanelIcons.h"

namespace ids = OrynParamIDs;

namespace
{
using Slider = juce::Slider;

// Slider behaviour shared by all 17 sliders.
constexpr int decimalPlaces = 2;
constexpr float rotaryStartAngle = 3.9444442f; // 226 degrees: lower left
constexpr float rotaryEndAngle = 8.621926f; // 494 degrees: lower right, one turn on
constexpr int pixelsForFullDrag = 125;
constexpr int hoverFadeMs = 160;

// Refresh.
constexpr float onThreshold = 0.5f;
constexpr float lockedThumbBrightness = 0.625f;
constexpr float silentShiftPointerAlpha = 0.1f;
constexpr float shiftPointerAlphaSlope = 0.45f;
constexpr float shiftPointerAlphaFloor = 0.55f;

// Glows behind the freeze and sync buttons.
constexpr float glowBaseDimming = 1.2f;
constexpr juce::uint8 freezeGlowAlpha = 0x1a;
constexpr juce::uint8 syncGlowAlpha = 0x0d;
constexpr float syncGlowInset = 0.15f;

// The locked IDs, in the order they are added.
const char* const lockedIDs[] = { ids::wet, ids::dry, ids::wetEnabled, ids::dryEnabled };

// Tooltips mark bold text with double asterisks; accessibility descriptions get the plain text.
juce::String withoutBoldMarks (const juce::String& tooltip)
{
    return tooltip.replace ("**", "");
}

juce::Colour scaledRGB (juce::Colour colour, float factor)
{
    const auto scale = [factor] (juce::uint8 c)
    { return (juce::uint8) ((float) c * factor); };
    return juce::Colour (scale (colour.getRed()), scale (colour.getGreen()), scale (colour.getBlue()), colour.getAlpha());
}

std::unique_ptr<juce::DrawableButton> makeIconButton()
{
    // The button has an empty name and fits its drawable into its bounds.
    return std::make_unique<mv::pluginCore::ComponentIgnoringRightButton<juce::DrawableButton>> (juce::String(), juce::DrawableButton::ImageFitted);
}

// Captions and tooltips come with each parameter's row, translated for display.
const OrynParameterTable::ControlTexts& textsOf (const char* id)
{
    // The jassert only guards debug builds; the ID must exist in the table.
    const auto* row = OrynParameterTable::find (id);
    jassert (row != nullptr);
    return row->control;
}

juce::String captionOf (const char* id)
{
    // A caption made only of spaces is returned untranslated, keeping its spaces, while any other
    // caption goes through TRANS.
    const juce::String caption (textsOf (id).caption);
    // Blank captions keep their spaces: they reserve the caption row without text.
    return caption.trim().isEmpty() ? caption : TRANS (caption);
}

juce::String tooltipOf (const char* id) { return TRANS (textsOf (id).tooltip); }
juce::String tooltipWhenOnOf (const char* id) { return TRANS (textsOf (id).tooltipWhenOn); }

juce::Rectangle<int> inPanel (juce::Component& control, juce::Component& child)
{
    // The child's bounds are relative to its control, so adding the control's position gives
    // coordinates in this panel.
    return child.getBounds() + control.getPosition();
}
} // namespace

MainComponent::MainComponent (OrynAudioProcessor& p)
    : processor (p),
      predelayFreeTimeControl (p.getParameterState(), { ids::predelayFreeTime }, Slider::LinearVertical, captionOf (ids::predelayFreeTime)),
      predelayNoteControl (p.getParameterState(), { ids::predelayNoteTime }, Slider::LinearVertical, captionOf (ids::predelayNoteTime)),
      feedbackControl (p.getParameterState(), { ids::feedback }, Slider::RotaryVerticalDrag, captionOf (ids::feedback)),
      shift1Control (p.getParameterState(), ids::pitchNote1, Slider::RotaryVerticalDrag, captionOf (ids::pitchNote1)),
      shift2Control (p.getParameterState(), ids::pitchNote2, Slider::RotaryVerticalDrag, captionOf (ids::pitchNote2)),
      shift3Control (p.getParameterState(), { ids::freqShiftFreq }, Slider::RotaryVerticalDrag, captionOf (ids::freqShiftFreq)),
      shift1LevelControl (p.getParameterState(), { ids::pitchShift1Gain }, Slider::LinearVertical, captionOf (ids::pitchShift1Gain)),
      shift2LevelControl (p.getParameterState(), { ids::pitchShift2Gain }, Slider::LinearVertical, captionOf (ids::pitchShift2Gain)),
      shift3LevelControl (p.getParameterState(), { ids::freqShiftGain }, Slider::LinearVertical, captionOf (ids::freqShiftGain)),
      sizeControl (p.getParameterState(), { ids::size }, Slider::LinearHorizontal, captionOf (ids::size)),
      diffusionControl (p.getParameterState(), { ids::diffusion }, Slider::LinearHorizontal, captionOf (ids::diffusion)),
      widthControl (p.getParameterState(), { ids::width }, Slider::RotaryVerticalDrag, captionOf (ids::width)),
      modControl (p.getParameterState(), { ids::mod }, Slider::RotaryVerticalDrag, captionOf (ids::mod)),
      lowCutControl (p.getParameterState(), { ids::lowCut }, Slider::RotaryVerticalDrag, captionOf (ids::lowCut)),
      hiCutControl (p.getParameterState(), { ids::hiCut }, Slider::RotaryVerticalDrag, captionOf (ids::hiCut)),
      dryControl (p.getParameterState(), { ids::dry }, Slider::LinearVertical, captionOf (ids::dry)),
      wetControl (p.getParameterState(), { ids::wet }, Slider::LinearVertical, captionOf (ids::wet))
{
    for (auto* control : allSliderControls())
        control->setColour (Slider::backgroundColourId, backgroundColour);

    auto& state = processor.getParameterState();
    // This order must match the indices used with valueOf and isOn (dryEnabledParam,
    // wetEnabledParam, freezeParam, syncParam and the three gain indices). An ID the state does
    // not know leaves a null slot that reads as 0.
    const char* const watchedIDs[numWatched] = { ids::dryEnabled, ids::wetEnabled, ids::freeze, ids::predelaySyncOption, ids::pitchShift1Gain, ids::pitchShift2Gain, ids::freqShiftGain };
    for (int i = 0; i < numWatched; ++i)
        watched[(size_t) i] = state.getParameter (watchedIDs[i]);
    // A first refresh is forced, so the display matches the parameters on the first timer tick
    // even if none of them changes.
    refreshPending = true;

    predelayFreeTimeControl.getProperties().set ("labelAbove", true);
    predelayNoteControl.getProperties().set ("labelAbove", true);
    // The centred property makes the knob's value arc start from the double-click reset value
    // instead of the start angle.
    shift1Control.getSlider().getProperties().set ("centered", true);
    shift2Control.getSlider().getProperties().set ("centered", true);
    dryControl.getProperties().set ("labelAbove", true);
    wetControl.getProperties().set ("labelAbove", true);

    // This order is the order of the children, bottom to top.
    for (auto* control : { &predelayFreeTimeControl, &predelayNoteControl, static_cast<SliderControl*> (&shift1Control), static_cast<SliderControl*> (&shift2Control), &shift3Control, &shift1LevelControl, &shift2LevelControl, &shift3LevelControl, &lowCutControl, &hiCutControl, &widthControl, &modControl, &sizeControl, &diffusionControl, &wetControl, &dryControl, &feedbackControl })
    {
        applySliderSettings (*control);
        addAndMakeVisible (*control);
    }

    // Toggles are added after the sliders, so they sit above them in the child order.
    rebuildToggleButtons();

    // Interval and frequency pickers are driven from their text boxes only.
    for (auto* control : { &shift3Control, static_cast<SliderControl*> (&shift1Control), static_cast<SliderControl*> (&shift2Control) })
    {
        control->getSlider().getProperties().set ("buttonSlider", true);
        // The sliders themselves ignore clicks while their children, including the text box, still
        // receive them.
        control->getSlider().setInterceptsMouseClicks (false, true);
    }

    for (auto* control : { &shift1LevelControl, &shift2LevelControl, &shift3LevelControl })
        control->getSlider().setTextBoxStyle (Slider::NoTextBox, false, 0, 0);
    for (auto* control : { &sizeControl, &diffusionControl })
        control->getSlider().setTextBoxStyle (Slider::TextBoxRight, false, 0, 0);

    // Registering on the controls and their children lets mouseEnter and mouseExit see the inner
    // sliders.
    sizeControl.addMouseListener (this, true);
    diffusionControl.addMouseListener (this, true);

    sizeLabel.setText (TRANS ("Size"), juce::dontSendNotification);
    diffusionLabel.setText (TRANS ("Diffusion"), juce::dontSendNotification);
    for (auto* label : { &sizeLabel, &diffusionLabel })
    {
        // The slider below carries the name for screen readers and takes the clicks.
        label->setInterceptsMouseClicks (false, false);
        label->setAccessible (false);
        addAndMakeVisible (*label);
    }

    // Tooltips must be set before setUpAccessibility below, which copies them into the sliders'
    // descriptions. The call inside rebuildToggleButtons ran before any tooltip existed.
    for (auto* control : allSliderControls())
        control->getSlider().setTooltip (tooltipOf (control->getParameterIDs()[0].toRawUTF8()));
    lockButton->setTooltip (TRANS ("Click to lock and unlock the dry and wet faders"));

    setUpAccessibility();
    setUpFocusOrder();

    // Listeners are added only once every control exists, because a callback may arrive at any
    // time after this.
    for (auto* parameter : watched)
        if (parameter != nullptr)
            parameter->addListener (this);

    // Timer ticks are what apply changes flagged by the listeners.
    startTimer (refreshIntervalMs);
}

MainComponent::~MainComponent()
{
    // The timer stops first so no refresh runs while the listeners are being taken down.
    stopTimer();

    for (auto* parameter : watched)
        if (parameter != nullptr)
            parameter->removeListener (this);

    sizeControl.removeMouseListener (this);
    diffusionControl.removeMouseListener (this);
}

std::array<MainComponent::SliderControl*, MainComponent::numSliderControls> MainComponent::allSliderControls() noexcept
{
    // Holds the 17 slider controls in a fixed order used for tooltips, accessibility and lookups;
    // it differs from the child order set in the constructor.
    return { &predelayFreeTimeControl, &predelayNoteControl, &feedbackControl, &shift1Control, &shift2Control, &shift3Control, &shift1LevelControl, &shift2LevelControl, &shift3LevelControl, &sizeControl, &diffusionControl, &widthControl, &modControl, &lowCutControl, &hiCutControl, &dryControl, &wetControl };
}

MainComponent::SliderControl* MainComponent::getSliderControl (const juce::String& parameterID) noexcept
{
    // Returns the first control whose ID list contains the ID, or nullptr when none does.
    for (auto* control : allSliderControls())
        if (control->getParameterIDs().contains (parameterID))
            return control;

    return nullptr;
}

MainComponent::ToggleControl* MainComponent::getToggleControl (const juce::String& parameterID) noexcept
{
    // Empty toggle slots are skipped, so an unknown ID or a toggle not yet built gives nullptr.
    for (auto* toggle : { dryToggle.get(), wetToggle.get(), syncToggle.get(), freezeToggle.get(), reverse1Toggle.get(), reverse2Toggle.get(), reverse3Toggle.get() })
        if (toggle != nullptr && toggle->getParameterID() == parameterID)
            return toggle;

    return nullptr;
}

void MainComponent::applySliderSettings (SliderControl& control)
{
    auto& slider = control.getSlider();
    slider.setNumDecimalPlacesToDisplay (decimalPlaces);
    // The final true stops the rotary drag at the end angle instead of letting it wrap round.
    slider.setRotaryParameters (rotaryStartAngle, rotaryEndAngle, true);
    // A 125-pixel drag covers the full range.
    slider.setMouseDragSensitivity (pixelsForFullDrag);
    slider.setRepaintsOnMouseActivity (true);

    auto& animator = slider.animator;
    // The animator is attached to the slider it belongs to, with a 160 ms hover fade.
    animator.attachToComponent (slider);
    animator.setFadeDurations (hoverFadeMs);
}

void MainComponent::rebuildToggleButtons()
{
    auto& state = processor.getParameterState();
    using TickToggle = mv::pluginCore::ComponentIgnoringRightButton<juce::ToggleButton>;

    const auto addToggle = [this, &state] (std::unique_ptr<ToggleControl>& slot, const char* id, std::unique_ptr<juce::Button> button)
    {
        // The old toggle is destroyed, and so leaves the panel, before its replacement is created.
        slot.reset();
        slot = std::make_unique<ToggleControl> (state, id, std::move (button), tooltipOf (id), tooltipWhenOnOf (id));
        addAndMakeVisible (*slot);
    };

    addToggle (dryToggle, ids::dryEnabled, std::make_unique<TickToggle> (captionOf (ids::dryEnabled)));
    addToggle (wetToggle, ids::wetEnabled, std::make_unique<TickToggle> (captionOf (ids::wetEnabled)));

    // The look and feel's own values, not colours set on the control.
    const auto colours = PanelIcons::coloursFor (feedbackControl.findColour (Slider::trackColourId, false),
                                                 feedbackControl.findColour (Slider::thumbColourId, false));

    const auto iconToggle = [&colours] (const juce::Path& icon)
    {
        auto button = makeIconButton();
        PanelIcons::apply (*button, icon, colours);
        return button;
    };

    addToggle (syncToggle, ids::predelaySyncOption, iconToggle (PanelIcons::note()));
    addToggle (freezeToggle, ids::freeze, iconToggle (PanelIcons::snowflake()));
    addToggle (reverse1Toggle, ids::pitchShift1Reverse, iconToggle (PanelIcons::reverse()));
    addToggle (reverse2Toggle, ids::pitchShift2Reverse, iconToggle (PanelIcons::reverse()));
    addToggle (reverse3Toggle, ids::freqShiftReverse, iconToggle (PanelIcons::reverse()));

    lockButton.reset();
    lockButton = std::make_unique<LockButton> (juce::String(), juce::DrawableButton::ImageFitted);
    lockButton->setClickingTogglesState (true);
    // The lock button's initial state comes from whether the wet ID is in the processor's locked
    // list.
    lockButton->setToggleState (processor.getLockedParams().contains (ids::wet), juce::dontSendNotification);
    lockButton->onClick = [this]
    { lockButtonClicked(); };
    PanelIcons::apply (*lockButton, PanelIcons::padlock(), colours);
    lockButton->setWantsKeyboardFocus (true);
    addAndMakeVisible (*lockButton);

    setUpAccessibility();
    setUpFocusOrder();
    // Layout runs again so the new buttons get bounds right away.
    resized();
}

void MainComponent::lockButtonClicked()
{
    const auto locked = lockButton->getToggleState();
    auto& lockedParams = processor.getLockedParams();

    // Each ID is added only when missing and removed only when present, so repeated clicks never
    // duplicate an entry.
    for (const auto* id : lockedIDs)
    {
        if (locked && ! lockedParams.contains (id))
            lockedParams.add (id);
        else if (! locked && lockedParams.contains (id))
            lockedParams.removeString (id);
    }

    // The refresh applies the dimmed or restored thumb colour to the dry and wet faders.
    refreshPending = true;
}

void MainComponent::setUpAccessibility()
{
    // Blank captions get a spoken name; every other control is called by its caption.
    const std::pair<SliderControl*, const char*> spokenNames[] = {
        { &shift1LevelControl, "Shift I level" },
        { &shift2LevelControl, "Shift II level" },
        { &shift3LevelControl, "Shift III level" },
        { &sizeControl, "Size" },
        { &diffusionControl, "Diffusion" },
        { &dryControl, "Dry level" },
        { &wetControl, "Wet level" },
    };

    for (auto* control : allSliderControls())
    {
        auto& slider = control->getSlider();
        // Trimming turns a blank caption into an empty title; the spoken names below then replace
        // those titles.
        const auto caption = control->getNameLabel().getText().trim();
        slider.setTitle (caption);
        slider.setDescription (withoutBoldMarks (slider.getTooltip()));
    }
    for (const auto& [control, name] : spokenNames)
        control->getSlider().setTitle (TRANS (name));

    const std::pair<ToggleControl*, const char*> toggleNames[] = {
        { dryToggle.get(), "Dry" },
        { wetToggle.get(), "Wet" },
        { syncToggle.get(), "Tempo sync" },
        { freezeToggle.get(), "Freeze" },
        { reverse1Toggle.get(), "Shift I reverse" },
        { reverse2Toggle.get(), "Shift II reverse" },
        { reverse3Toggle.get(), "Shift III reverse" },
    };
    for (const auto& [toggle, name] : toggleNames)
    {
        // A toggle slot can be empty; it is skipped without naming anything.
        if (toggle == nullptr)
            continue;

        toggle->getButton().setTitle (TRANS (name));
    }

    if (lockButton != nullptr)
    {
        lockButton->setTitle (TRANS ("Dry and wet lock"));
        lockButton->setDescription (withoutBoldMarks (TRANS ("Click to lock and unlock the dry and wet faders")));
    }
}

void MainComponent::setUpFocusOrder()
{
    // Left to right, each knob before the buttons that belong to it.
    juce::Component* const order[] = {
        &predelayFreeTimeControl,
        &predelayNoteControl,
        syncToggle.get(),
        &feedbackControl,
        freezeToggle.get(),
        &shift1Control,
        reverse1Toggle.get(),
        &shift1LevelControl,
        &shift2Control,
        reverse2Toggle.get(),
        &shift2LevelControl,
        &shift3Control,
        reverse3Toggle.get(),
        &shift3LevelControl,
        &sizeControl,
        &diffusionControl,
        &modControl,
        &widthControl,
        &lowCutControl,
        &hiCutControl,
        dryToggle.get(),
        &dryControl,
        lockButton.get(),
        wetToggle.get(),
        &wetControl
    };

    // Positions start at 1, and null entries are skipped without leaving gaps in the numbering.
    int position = 1;
    for (auto* component : order)
        if (component != nullptr)
            component->setExplicitFocusOrder (position++);

    // Makes the explicit focus order above apply to keyboard navigation within this panel.
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
}

//==============================================================================
void MainComponent::mouseEnter (const juce::MouseEvent& e)
{
    // When the pointer is over the size or diffusion slider, its label is narrowed to 70% of the
    // control's width, leaving the right 30% uncovered; a 200-pixel control gives a 140-pixel
    // label.
    constexpr float narrowedShare = 0.7f;

    for (auto [control, label] : { std::pair (&sizeControl, &sizeLabel), std::pair (&diffusionControl, &diffusionLabel) })
        if (e.eventComponent == &control->getSlider() && control->isMouseOverOrDragging (true))
            label->setSize ((int) (narrowedShare * (float) control->getWidth()), label->getHeight());
}

void MainComponent::mouseExit (const juce::MouseEvent& e)
{
    for (auto [control, label] : { std::pair (&sizeControl, &sizeLabel), std::pair (&diffusionControl, &diffusionLabel) })
        if (e.eventComponent == &control->getSlider())
            label->setSize (juce::jmax (0, control->getWidth()), label->getHeight());
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void MainComponent::paintOverChildren (juce::Graphics& g)
{
    // The glows use the feedback knob's thumb colour with red, green and blue divided by 1.2.
    const auto base = scaledRGB (feedbackControl.getSlider().findColour (Slider::thumbColourId, false), 1.0f / glowBaseDimming);

    const auto glow = [&g, base] (juce::Component& button, juce::uint8 centreAlpha, juce::Rectangle<float> ellipse)
    {
        const auto b = button.getBounds().toFloat();
        // The radial gradient runs from the button's centre to its right edge, fading to full
        // transparency there.
        g.setGradientFill (juce::ColourGradient (base.withAlpha (centreAlpha), b.getCentreX(), b.getCentreY(), base.withAlpha ((juce::uint8) 0), b.getRight(), b.getCentreY(), true));
        g.fillEllipse (ellipse);
    };

    if (freezeToggle != nullptr && freezeToggle->getButton().getToggleState())
        glow (*freezeToggle, freezeGlowAlpha, freezeToggle->getBounds().toFloat());

    if (syncToggle != nullptr && syncToggle->getButton().getToggleState())
    {
        const auto b = syncToggle->getBounds().toFloat();
        // The sync glow is inset by 15% on each side: a 40-pixel-wide button gives an ellipse
        // starting 6 pixels in and 28 pixels wide.
        glow (*syncToggle, syncGlowAlpha, { b.getX() + syncGlowInset * b.getWidth(), b.getY(), juce::jmax (0.0f, b.getWidth() - 2.0f * syncGlowInset * b.getWidth()), juce::jmax (0.0f, b.getHeight()) });
    }
}

void MainComponent::colourChanged()
{
    // Colours come only from OrynLookAndFeel; under any other look and feel nothing changes here.
    if (auto* orynLookAndFeel = dynamic_cast<OrynLookAndFeel*> (&getLookAndFeel()))
    {
        const auto mainColour = orynLookAndFeel->mainColour;
        backgroundColour = mainColour;

        for (auto* control : { static_cast<SliderControl*> (&shift1Control), static_cast<SliderControl*> (&shift2Control), &shift3Control })
        {
            control->getSlider().setColour (Slider::textBoxTextColourId, mainColour);
            control->getSlider().setColour (Slider::textBoxHighlightColourId, mainColour);
        }

        predelayFreeTimeControl.setColour (Slider::backgroundColourId, mainColour);
        predelayNoteControl.setColour (Slider::backgroundColourId, mainColour);
        sizeLabel.setColour (juce::Label::backgroundColourId, mainColour);
        diffusionLabel.setColour (juce::Label::backgroundColourId, mainColour);

        // The controls' colour changes reset the thumbs this panel derives.
        refreshPending = true;
        repaint();
    }
}

//==============================================================================
void MainComponent::parameterValueChanged (int, float)
{
    // Listener callbacks can come from any thread, including the audio thread, so this only sets
    // the atomic flag and leaves all component work to the timer.
    refreshPending.store (true);
}

void MainComponent::timerCallback()
{
    // exchange clears the flag as it reads it, so however many changes arrive between ticks, they
    // cause one refresh.
    if (refreshPending.exchange (false))
        refreshDisplayStates();
}

float MainComponent::valueOf (int watchedIndex) const
{
    auto* parameter = watched[(size_t) watchedIndex];
    // getValue is normalised to 0..1, and a missing parameter reads as 0, which isOn treats as
    // off.
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

bool MainComponent::isOn (int watchedIndex) const
{
    // A value above 0.5 counts as on, so a bool parameter at 1 is on and at 0 is off.
    return valueOf (watchedIndex) > onThreshold;
}

void MainComponent::refreshDisplayStates()
{
    dryControl.setEnabled (isOn (dryEnabledParam));
    wetControl.setEnabled (isOn (wetEnabledParam));

    // The thumb colour comes from the look and feel each time, not from the sliders, so repeated
    // refreshes never compound the scaling.
    const auto thumb = getLookAndFeel().findColour (Slider::thumbColourId);
    const auto lockedThumb = scaledRGB (thumb, lockButton->getToggleState() ? lockedThumbBrightness : 1.0f);
    dryControl.getSlider().setColour (Slider::thumbColourId, lockedThumb);
    wetControl.getSlider().setColour (Slider::thumbColourId, lockedThumb);

    // Feedback is disabled while freeze is on.
    feedbackControl.setEnabled (! isOn (freezeParam));

    const auto synced = isOn (syncParam);
    // Both predelay controls share the same bounds, and only the one matching the sync state is
    // shown.
    predelayNoteControl.setVisible (synced);
    predelayFreeTimeControl.setVisible (! synced);

    const std::pair<SliderControl*, int> shifts[] = { { &shift1Control, shift1GainParam }, { &shift2Control, shift2GainParam }, { &shift3Control, freqShiftGainParam } };
    for (const auto& [control, gainParam] : shifts)
    {
        const auto level = valueOf (gainParam);
        // A level of 0 gives alpha 0.1 (byte 26). Level 0.5 gives 0.45 × 0.5 + 0.55 = 0.775 (byte
        // 198), and level 1 gives 1.0 (byte 255).
        const auto alpha = level <= 0.0f ? silentShiftPointerAlpha : shiftPointerAlphaSlope * level + shiftPointerAlphaFloor;
        const auto alphaByte = alpha >= 1.0f ? (juce::uint8) 255 : (juce::uint8) juce::roundToInt (alpha * 255.0f);
        control->getSlider().setColour (Slider::thumbColourId, thumb.withAlpha (alphaByte));
    }
}

//==============================================================================
void MainComponent::resized()
{
    layOutFaders (getWidth(), getHeight());
    layOutMiddle (getWidth(), getHeight());
}

// Worked for 1000 × 500: m and t are 25, faders are 450 high from y 24, and u is 100, so the right
// band is 250 wide from x 750. Dry sits at x 775 and wet, after a 10-pixel gap, at x 885, each 100
// wide. Each jmin keeps pieces inside the band when the panel is small.
void MainComponent::layOutFaders (int W, int H)
{
    const auto m = (int) (0.05f * (float) H);
    const auto t = juce::jmin (m, H);
    const auto faderHeight = juce::jmax (0, H - t - m);
    const auto faderTop = t - m / 20;

    const auto u = (int) (0.1f * (float) W);
    const auto e = juce::jmin ((int) (2.5f * (float) u), W);
    const auto xR = W - e;
    const auto q = (int) (0.25f * (float) u);

    const auto dryOffset = juce::jmin (q, e);
    const auto dryWidth = juce::jmin (u, e - dryOffset);
    dryControl.setBounds (xR + dryOffset, faderTop, dryWidth, faderHeight);
    const auto gap = juce::jmin ((int) (0.1f * (float) u), e - dryOffset - dryWidth);
    wetControl.setBounds (dryControl.getRight() + gap, faderTop, juce::jmin (u, e - dryOffset - dryWidth - gap), faderHeight);

    if (dryToggle != nullptr && wetToggle != nullptr)
    {
        for (auto [control, toggle] : { std::pair (&dryControl, dryToggle.get()), std::pair (&wetControl, wetToggle.get()) })
        {
            const auto area = inPanel (*control, control->getNameLabel());
            const auto p = (int) (0.12f * (float) area.getHeight());
            // Each toggle covers its fader's caption area, shrunk by 12% of the caption height at
            // top and bottom.
            toggle->setBounds (area.getX(), area.getY() + p, juce::jmax (0, area.getWidth()), juce::jmax (0, area.getHeight() - 2 * p));
        }
    }

    if (lockButton != nullptr && wetToggle != nullptr)
    {
        const auto w = (int) (0.3f * (float) juce::jmax (0, wetControl.getNameLabel().getWidth()));
        // The lock button is 30% of the wet caption's width and starts 0.8 of its own width left
        // of the wet toggle, so it sits near the edge between the two captions.
        lockButton->setBounds (wetToggle->getX() + (int) (-0.8f * (float) w), wetToggle->getY(), w, wetToggle->getHeight());
    }

    const auto P = juce::jmin ((int) (1.5f * (float) u), xR);
    const auto x0 = juce::jmin (q, P);
    // With u = 100: P is 150 and x0 is 25, so the predelay fader is 100 wide.
    predelayFreeTimeControl.setBounds (x0, faderTop, juce::jmin (P - x0, u), faderHeight);
    predelayNoteControl.setBounds (predelayFreeTimeControl.getBounds());

    if (syncToggle != nullptr)
    {
        auto& slider = predelayFreeTimeControl.getSlider();
        const auto T = slider.getLookAndFeel().getSliderLayout (slider).textBoxBounds + predelayFreeTimeControl.getPosition();
        const auto C = (int) (0.5f * (float) T.getHeight());
        const auto captionHeight = predelayFreeTimeControl.getNameLabel().getHeight();
        // The sync toggle is a square half the height of the predelay text box, centred
        // horizontally on it. It is placed one square plus one caption height below the box's
        // centre.
        syncToggle->setBounds (T.getX() + (T.getWidth() - C) / 2, T.getY() + (T.getHeight() - C) / 2 + C + captionHeight, C, C);
    }
}

void MainComponent::layOutMiddle (int W, int H)
{
    // These first values repeat the ones in layOutFaders and must stay equal to them, or the
    // middle area would overlap the faders.
    const auto m = (int) (0.05f * (float) H);
    const auto t = juce::jmin (m, H);
    const auto u = (int) (0.1f * (float) W);
    const auto xR = W - juce::jmin ((int) (2.5f * (float) u), W);
    const auto P = juce::jmin ((int) (1.5f * (float) u), xR);

    const auto Mw = xR - P;
    const auto E = juce::jmin ((int) (0.6f * (float) (H - t)), H - t);
    const auto Hl = H - t - E;
    // For 1000 × 500: the middle is 600 wide, E is 285 and the lower row Hl is 190. The knob size
    // F is 150, the knob row starts at y 92, and the lower row at y 277.
    const auto F = juce::jmin ((int) (0.25f * (float) Mw), E);
    const auto Yk = t + (E - F) / 2;
    const auto Yl = t + E - (E - F) / 4;

    const auto G = juce::jmin (F, Mw);
    const auto feedbackIndent = juce::jmin (F / 5, G);
    // Here the feedback knob starts 30 in from P and is 150 - 30 - 25 = 95 wide.
    feedbackControl.setBounds (P + feedbackIndent, Yk, juce::jmax (0, G - feedbackIndent - F / 6), F);

    const auto L = feedbackControl.getNameLabel().getHeight();
    if (freezeToggle != nullptr)
    {
        const auto s = 2 * L;
        const auto S = inPanel (feedbackControl, feedbackControl.getSlider());
        // The freeze toggle is a square twice the caption height, placed just left of the feedback
        // control and centred on its slider.
        freezeToggle->setBounds (feedbackControl.getX() - s, S.getY() + (S.getHeight() - s) / 2, s, s);
    }

    const auto R3 = juce::jmin (Mw - G, 3 * F);
    const auto x1 = P + G - F / 24;
    const auto J = juce::jmin (F, R3);
    const auto K = juce::jmin (F, R3 - J);
    shift1Control.setBounds (x1, Yk, J, F);
    shift2Control.setBounds (x1 + J, Yk, K, F);
    // The three shift knobs sit side by side from x1, each F wide unless the 3F allowance R3 runs
    // out; with F = 150 they sit at 294, 444 and 594.
    shift3Control.setBounds (x1 + J + K, Yk, juce::jmin (F, R3 - J - K), F);

    if (reverse1Toggle != nullptr && reverse2Toggle != nullptr && reverse3Toggle != nullptr)
    {
        const auto r = juce::roundToInt (0.7f * (float) shift1Control.getNameLabel().getHeight());
        const auto Cs = inPanel (shift1Control, shift1Control.getNameLabel());
        const auto x = Cs.getX() + (Cs.getWidth() - r) / 2;
        // The reverse toggles are 0.7 of the caption height. They are centred on the first shift
        // caption, raised by 1.3 of their own size, and repeated at the same spacing as the shift
        // knobs.
        const auto y = Cs.getY() + (Cs.getHeight() - r) / 2 + juce::roundToInt (-1.3f * (float) r);
        const auto d = shift2Control.getX() - shift1Control.getX();
        reverse1Toggle->setBounds (x, y, r, r);
        reverse2Toggle->setBounds (x + d, y, r, r);
        reverse3Toggle->setBounds (x + 2 * d, y, r, r);
    }

    const std::pair<SliderControl*, SliderControl*> levels[] = { { &shift1LevelControl, &shift1Control }, { &shift2LevelControl, &shift2Control }, { &shift3LevelControl, &shift3Control } };
    for (const auto& [level, shift] : levels)
    {
        const auto levelWidth = juce::jmin (F / 6, shift->getWidth());
        // Each level fader is F/6 wide and hugs its shift knob's right edge, overhanging it by
        // F/24; with F = 150 that is 25 wide, ending 6 pixels past the knob.
        level->setBounds (shift->getRight() + F / 24 - levelWidth, Yk + F / 48, levelWidth, juce::jmax (0, F - (int) (0.06f * (float) F)));
    }

    const auto Rw = juce::jmin ((int) (0.3f * (float) Mw), Mw);
    const auto V = (int) (0.3f * (float) Hl);
    const auto sizeHeight = juce::jmin (V, Hl);
    sizeControl.setBounds (P, Yl, Rw, sizeHeight);
    const auto rowGap = juce::jmin (V / 2, Hl - sizeHeight);
    // With Hl = 190, each row is 57 high, with a 28-pixel gap between them.
    diffusionControl.setBounds (P, sizeControl.getBottom() + rowGap, Rw, juce::jmin (V, Hl - sizeHeight - rowGap));

    // The labels are one caption high and sit L/5 above their sliders, over the sliders' area.
    sizeLabel.setBounds (sizeControl.getX(), sizeControl.getY() - L / 5, sizeControl.getWidth(), L);
    diffusionLabel.setBounds (sizeControl.getX(), diffusionControl.getY() - L / 5, sizeControl.getWidth(), L);

    const auto X = Mw - Rw;
    const auto Y = (int) (0.2f * (float) X);
    const auto sigma = Y / 5;
    // With X = 420: knob width Y is 84, sigma is 16 and the lead is 32. Four knobs and their gaps
    // then fit in the remaining 388, with the final gap cut to the 4 pixels left.
    const auto lead = juce::jmin (2 * sigma, X);
    auto remaining = X - lead;
    auto x = P + Rw + lead;

    for (auto* knob : { &modControl, &widthControl, &lowCutControl, &hiCutControl })
    {
        const auto knobWidth = juce::jmin (Y, remaining);
        knob->setBounds (x, Yl, knobWidth, Hl);
        remaining -= knobWidth;
        const auto knobGap = juce::jmin (sigma, remaining);
        remaining -= knobGap;
        x += knobWidth + knobGap;
    }
}
