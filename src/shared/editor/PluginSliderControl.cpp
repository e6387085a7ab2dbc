/*
 * Builds a captioned slider tied to parameters of a value tree state: one ID gets a standard
 * slider attachment with undo, two or more get the two-value attachment, and a two-value style
 * with at least two IDs also gets two editable value labels. The control listens to every ID and
 * refreshes those labels on the message thread; text typed into a label is parsed by the slider
 * and sent to its minimum or maximum. resized picks one of four layouts: two-value, no caption,
 * linear or rotary.
 */
#include "PluginSliderControl.h"

namespace mv::pluginCore
{
namespace
{
    constexpr int sliderDecimalPlaces = 2;
    constexpr float linearCaptionShare = 0.1f;
    constexpr float rotaryCaptionShare = 0.2f;
    constexpr float twoValueSliderShare = 0.5f;
    constexpr float valueLabelShare = 0.73f;
    constexpr float valueLabelOverlap = 0.22f;

    bool isTwoValue (juce::Slider::SliderStyle style) noexcept
    {
        return style == juce::Slider::TwoValueHorizontal || style == juce::Slider::TwoValueVertical;
    }
} // namespace

PluginSliderControl::PluginSliderControl (juce::AudioProcessorValueTreeState& state,
                                          const juce::StringArray& ids,
                                          juce::Slider::SliderStyle style,
                                          const juce::String& caption)
    : valueTreeState (state),
      parameterIDs (ids)
{
    setOpaque (true);
    setBufferedToImage (true);

    slider = std::make_unique<ParameterSlider> (style);
    addAndMakeVisible (*slider);

    nameLabel.setText (caption, juce::dontSendNotification);
    addAndMakeVisible (nameLabel);
    nameLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    nameLabel.setInterceptsMouseClicks (false, false);
    nameLabel.setJustificationType (juce::Justification::centred);
    // The slider carries the caption as its accessible title.
    nameLabel.setAccessible (false);

    if (parameterIDs.size() == 1)
    {
        if (auto* parameter = valueTreeState.getParameter (parameterIDs[0]))
        {
            attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, *slider, valueTreeState.undoManager);
            // Alt-double-click resets to the default, converted from the normalised default to the
            // slider's own range.
            slider->setDoubleClickReturnValue (true,
                                               parameter->convertFrom0to1 (parameter->getDefaultValue()),
                                               juce::ModifierKeys::altModifier);
        }
    }
    else if (parameterIDs.size() >= 2)
    {
        twoValueAttachment = std::make_unique<TwoValueSliderAttachment::Pimpl> (valueTreeState, parameterIDs, *slider);
    }

    // Without labels, valueLabels stays empty and parameterChanged and labelTextChanged return
    // early.
    if (isTwoValue (style) && parameterIDs.size() >= 2)
    {
        for (int i = 0; i < 2; ++i)
        {
            // These plain labels are replaced straight away by lookAndFeelChanged below with the
            // look and feel's slider text boxes.
            auto* label = valueLabels.add (std::make_unique<juce::Label>());
            label->addListener (this);
            addAndMakeVisible (label);
        }
    }

    slider->setNumDecimalPlacesToDisplay (sliderDecimalPlaces);

    if (auto* parameter = valueTreeState.getParameter (parameterIDs[0]))
        if (parameter->getLabel() != slider->getTextValueSuffix())
            slider->setTextValueSuffix (parameter->getLabel());

    // Called after the labels exist so they are recreated, and it runs resized for the first
    // layout.
    lookAndFeelChanged();

    for (const auto& id : parameterIDs)
    {
        valueTreeState.addParameterListener (id, this);

        if (auto* parameter = valueTreeState.getParameter (id))
        {
            // Fills the labels with the current plain value, the same kind of value later listener
            // calls pass.
            parameterChanged (id, parameter->convertFrom0to1 (parameter->getValue()));
            attachedParameters.add (parameter);
        }
    }
}

PluginSliderControl::~PluginSliderControl()
{
    // Every listener added in the constructor is removed, since the value tree state would
    // otherwise call a destroyed control.
    for (const auto& id : parameterIDs)
        valueTreeState.removeParameterListener (id, this);
}

std::unique_ptr<PluginSliderControl> PluginSliderControl::create (juce::AudioProcessorValueTreeState& state,
                                                                  const juce::String& parameterID,
                                                                  juce::Slider::SliderStyle style,
                                                                  const juce::String& caption)
{
    return std::make_unique<PluginSliderControl> (state, juce::StringArray (parameterID), style, caption);
}

bool PluginSliderControl::isRotary (juce::Slider::SliderStyle style) noexcept
{
    return style == juce::Slider::Rotary
           || style == juce::Slider::RotaryHorizontalDrag
           || style == juce::Slider::RotaryVerticalDrag
           || style == juce::Slider::RotaryHorizontalVerticalDrag;
}

void PluginSliderControl::recreateValueLabel (int index)
{
    auto* old = valueLabels[index];
    // Out-of-range indices give nullptr from the OwnedArray and are ignored.
    if (old == nullptr)
        return;

    std::unique_ptr<juce::Label> fresh (getLookAndFeel().createSliderTextBox (*slider));
    fresh->setText (old->getText(), juce::dontSendNotification);
    fresh->setEditable (old->isEditableOnSingleClick(), old->isEditableOnDoubleClick(), false);
    fresh->setJustificationType (old->getJustificationType());
    fresh->addListener (this);
    addAndMakeVisible (*fresh);
    // The new label keeps the old text, editability and justification; set with true deletes the
    // old label.
    valueLabels.set (index, fresh.release(), true);
}

void PluginSliderControl::lookAndFeelChanged()
{
    for (int i = 0; i < valueLabels.size(); ++i)
        recreateValueLabel (i);

    resized();
}

void PluginSliderControl::paint (juce::Graphics& g)
{
    if (isOpaque())
        g.fillAll (findColour (juce::Slider::backgroundColourId, true));
}

void PluginSliderControl::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (valueLabels.size() == 2)
    {
        // For 200 × 100: slider 200 × 50, label height 36, labels start at y = 43, overlapping the
        // slider by 7, each 100 wide at x = 0 and x = 100.
        const auto sliderHeight = juce::jmin ((int) (twoValueSliderShare * (float) h), h);
        slider->setBounds (0, 0, w, sliderHeight);
        const auto labelHeight = (int) (valueLabelShare * (float) (h - sliderHeight));
        const auto y = sliderHeight - (int) (valueLabelOverlap * (float) labelHeight);
        const auto labelWidth = juce::jmin (w, (int) (0.5f * (float) w));
        valueLabels[0]->setBounds (0, y, labelWidth, labelHeight);
        valueLabels[0]->setJustificationType (juce::Justification::topLeft);
        valueLabels[1]->setBounds (w - labelWidth, y, labelWidth, labelHeight);
        valueLabels[1]->setJustificationType (juce::Justification::topRight);
        return;
    }

    if (nameLabel.getText().isEmpty())
    {
        slider->setBounds (0, 0, w, h);
        return;
    }

    if (! isRotary (slider->getSliderStyle()))
    {
        // The caption takes a tenth of the height, 10 of 100, above the slider when the labelAbove
        // property is set and below it otherwise.
        const auto c = juce::jmin ((int) (linearCaptionShare * (float) h), h);

        if (getProperties()["labelAbove"])
        {
            nameLabel.setBounds (0, 0, w, c);
            slider->setBounds (0, c, w, h - c);
        }
        else
        {
            nameLabel.setBounds (0, h - c, w, c);
            slider->setBounds (0, 0, w, h - c);
        }
        return;
    }

    // For 80 × 100: caption 20 high at y = 70, and the slider a centred 78 × 78 square at (1, 1)
    // inside a one-pixel border.
    const auto share = (int) (rotaryCaptionShare * (float) h);
    const auto c = juce::jmin (share, h);
    nameLabel.setBounds (0, h - share / 2 - c, w, c);

    const auto roomW = juce::jmax (0, w - 2);
    const auto roomH = juce::jmax (0, h - c - 2);
    const auto side = juce::jmin (roomW, roomH);
    slider->setBounds ((roomW - side) / 2 + 1, (roomH - side) / 2 + 1, side, side);
}

void PluginSliderControl::colourChanged()
{
    // Only the background and thumb colours are passed to the slider, and the slider's text-box
    // colour goes to the value labels.
    slider->setColour (juce::Slider::backgroundColourId, findColour (juce::Slider::backgroundColourId));
    slider->setColour (juce::Slider::thumbColourId, findColour (juce::Slider::thumbColourId));

    for (auto* label : valueLabels)
        label->setColour (juce::Label::textColourId, findColour (juce::Slider::textBoxTextColourId));
}

void PluginSliderControl::parameterChanged (const juce::String& parameterID, float newValue)
{
    const auto index = parameterIDs.indexOf (parameterID);
    // An unknown ID gives index −1 and a third or later ID has no label; both find nullptr here.
    auto* label = valueLabels[index];
    if (label == nullptr)
        return;

    // May run on the audio thread: the text is formatted and shown on the message thread.
    juce::Component::SafePointer<juce::Label> safeLabel (label);
    juce::Component::SafePointer<ParameterSlider> safeSlider (slider.get());
    // Safe pointers skip the update if the label or slider was deleted before the message runs;
    // the slider formats the text so it matches its suffix and decimal places.
    juce::MessageManager::callAsync ([safeLabel, safeSlider, newValue]
                                     {
                                         if (safeLabel != nullptr && safeSlider != nullptr)
                                             safeLabel->setText (safeSlider->getTextFromValue (newValue), juce::dontSendNotification); });
}

void PluginSliderControl::labelTextChanged (juce::Label* label)
{
    const auto index = valueLabels.indexOf (label);
    if (index < 0)
        return;

    // Parsed by the slider's own text rules and passed through its snapValue as a non-drag change.
    const auto value = slider->snapValue (slider->getValueFromText (label->getText()), juce::Slider::notDragging);

    // The first label sets the minimum and the second the maximum; an unchanged value sends
    // nothing, and notifications go out asynchronously.
    if (index == 0 && ! juce::approximatelyEqual (value, slider->getMinValue()))
        slider->setMinValue (value, juce::sendNotificationAsync);
    else if (index == 1 && ! juce::approximatelyEqual (value, slider->getMaxValue()))
        slider->setMaxValue (value, juce::sendNotificationAsync);
}
} // namespace mv::pluginCore
