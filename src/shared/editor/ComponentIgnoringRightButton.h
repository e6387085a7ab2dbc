#pragma once

#include "ParameterButtonAccessibilityHandler.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <type_traits>

namespace mv::pluginCore
{
namespace detail
{
    /** Buttons report their parameter's text to screen readers; other components keep their
        own accessibility. */
    template <typename BaseComponent, bool isButton = std::is_base_of_v<juce::Button, BaseComponent>>
    class ParameterAccessibility : public BaseComponent
    {
    public:
        using BaseComponent::BaseComponent;
    };

    template <typename BaseComponent>
    class ParameterAccessibility<BaseComponent, true> : public BaseComponent
    {
    public:
        using BaseComponent::BaseComponent;

    protected:
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
        {
            return std::make_unique<ParameterButtonAccessibilityHandler> (*this);
        }
    };
} // namespace detail

/** Keeps right-clicks, ctrl-clicks and the ctrl+alt+command chord away from a control, so
    that they never change a value.

    Buttons ignore double-clicks beyond the two clicks they contain. A slider resets to its
    double-click value only while it and its parents are enabled, and loses the drop shadow
    of its value popup (it is drawn flat over the panel).
*/
template <typename BaseComponent>
class ComponentIgnoringRightButton : public detail::ParameterAccessibility<BaseComponent>
{
public:
    using detail::ParameterAccessibility<BaseComponent>::ParameterAccessibility;

    static bool isFilteredPress (const juce::ModifierKeys& mods) noexcept
    {
        constexpr auto chord = juce::ModifierKeys::ctrlAltCommandModifiers;
        // Ctrl counts as a popup click on every platform, not only where the system says so.
        return mods.isPopupMenu() || mods.isRightButtonDown() || mods.isCtrlDown() || (mods.getRawFlags() & chord) == chord;
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (isFilteredPress (e.mods))
            return;

        BaseComponent::mouseDown (e);

        if constexpr (isSlider)
        {
            if (auto* popup = this->getCurrentPopupDisplay())
            {
                popup->setComponentEffect (nullptr);
                popup->repaint();
            }
        }
    }

    // A drag after a filtered press must not move the control either.
    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (isFilteredPress (e.mods))
            return;

        BaseComponent::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (isFilteredPress (e.mods))
            return;

        BaseComponent::mouseUp (e);
    }

    void mouseDoubleClick (const juce::MouseEvent& e) override
    {
        if constexpr (isButton)
        {
            juce::ignoreUnused (e);
        }
        else
        {
            if (isFilteredPress (e.mods))
                return;

            if constexpr (isSlider)
            {
                if (this->isEnabled() && areParentsEnabled())
                    BaseComponent::mouseDoubleClick (e);
            }
            else
            {
                BaseComponent::mouseDoubleClick (e);
            }
        }
    }

private:
    static constexpr bool isButton = std::is_base_of_v<juce::Button, BaseComponent>;
    static constexpr bool isSlider = std::is_base_of_v<juce::Slider, BaseComponent>;

    bool areParentsEnabled() const
    {
        for (auto* parent = this->getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            if (! parent->isEnabled())
                return false;

        return true;
    }
};
} // namespace mv::pluginCore
