/*
 * Holds stateless painting helpers for the rotary sliders. drawKnob draws a shadowed ring, then
 * fills the value arc from the start angle (or from the reset value of a slider marked centred) to
 * the current angle, and finishes it with rounded caps. drawButtonSlider draws a shadowed rounded
 * face with an outline and an up/down arrow pair. Both helpers read track, thumb and text-box
 * colours from the slider and dim them with the hover level and the disabled state.
 */
#include "KnobPainter.h"

#include "OrynLookAndFeel.h"
#include "editor/PointerState.h"

using mv::pluginCore::PointerState;

void KnobPainter::drawButtonSlider (juce::Graphics& g, juce::Slider& slider, juce::Rectangle<float> area, juce::Colour valueColour, juce::Colour faceColour, bool hovered, float hoverLevel)
{
    const auto enabled = PointerState::isEnabledWithParents (slider);
    const auto radius = 0.3f * area.getHeight();
    // k is 1 with no hover and 1/1.15, about 0.87, at full hover. It is passed to
    // withScaledChannels for both the outline and the arrows.
    const auto k = 1.0f / (1.0f + 0.15f * hoverLevel);

    juce::Path face;
    face.addRoundedRectangle (area, radius);
    // For example, an opaque value colour gives 0.2 + 0.25 = 0.45 unhovered and 0.5 hovered; the
    // jmin keeps the result at most 1.
    const auto shadowAlpha = juce::jmin (1.0f, (hovered ? 0.25f : 0.2f) + valueColour.getFloatAlpha() * 0.25f);
    PointerState::drawSoftShadow (g, slider, face, shadowAlpha);
    g.setColour (faceColour);
    g.fillPath (face);
    // The value colour is painted over the face colour, so a translucent value colour tints the
    // face instead of replacing it.
    g.setColour (valueColour);
    g.fillPath (face);

    auto outline = OrynLookAndFeel::withScaledChannels (slider.findColour (juce::Slider::thumbColourId), k);
    // A disabled slider halves the outline's alpha, and the jmin keeps the rounded byte within
    // 255.
    outline = outline.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt ((float) outline.getAlpha() * (enabled ? 1.0f : 0.5f))));
    g.setColour (outline);
    g.drawRoundedRectangle (area.reduced (0.5f), radius, 1.0f);

    const auto h = area.getHeight();
    const auto q = h / 6.0f, aw = 0.25f * h;
    // For h = 24: aw is 6 and q is 4, so the arrows need a width of at least 12. Narrower areas
    // get the face and outline but no arrows.
    if (area.getWidth() < 2.0f * aw)
        return;

    const auto left = area.getRight() - 2.0f * aw;
    const auto cy = area.getY() + h / 2.0f;
    juce::Path arrows;
    // The two triangles sit 1 pixel either side of the centre line, each aw wide and q tall, one
    // pointing up and one pointing down.
    arrows.addTriangle (left, cy - 0.5f, left + aw, cy - 0.5f, left + aw / 2.0f, cy - 0.5f - q);
    arrows.addTriangle (left, cy + 0.5f, left + aw, cy + 0.5f, left + aw / 2.0f, cy + 0.5f + q);
    const auto arrowColour = OrynLookAndFeel::withScaledChannels (slider.findColour (juce::Slider::textBoxTextColourId), k);
    g.setColour (arrowColour.withAlpha ((juce::uint8) (enabled ? 255 : 128)));
    g.fillPath (arrows);
}

void KnobPainter::drawKnob (juce::Graphics& g, juce::Slider& slider, juce::Rectangle<float> square, Angles angles, juce::Colour valueColour, juce::Colour surfaceColour, bool hovered, float hoverLevel, float alphaFactor)
{
    const auto startAngle = angles.start, endAngle = angles.end, currentAngle = angles.current;
    const auto r = square.getWidth() / 2.0f;
    const auto f = 0.08f * square.getWidth();
    const auto centre = square.getCentre();
    // For a 100-pixel square: r is 50, the ring thickness f is 8, and innerProportion is 0.84, so
    // the pie segments keep only the outer ring.
    const auto innerProportion = (r - f) / r;

    const auto ring = slider.findColour (juce::Slider::trackColourId).brighter (0.15f * hoverLevel).withMultipliedAlpha (alphaFactor);
    juce::Path ringPath;
    ringPath.addPieSegment (square, 0.0f, juce::MathConstants<float>::twoPi, innerProportion);
    PointerState::drawSoftShadow (g, slider, ringPath);

    // While hovered with travel left, the ring fades from its own colour at the end point toward
    // the surface colour at the current point. At the end angle, or when not hovered, it is a flat
    // colour.
    if (hovered && currentAngle < endAngle)
        g.setGradientFill (juce::ColourGradient (ring, centre.getPointOnCircumference (r - f, endAngle), ring.interpolatedWith (surfaceColour, 0.3f * hoverLevel), centre.getPointOnCircumference (r - f, currentAngle), false));
    else
        g.setColour (ring);
    g.fillPath (ringPath);

    auto arcStart = startAngle;
    if ((bool) slider.getProperties().getWithDefault (OrynLookAndFeel::centeredProperty, false) && slider.isDoubleClickReturnEnabled())
        arcStart = startAngle + (endAngle - startAngle) * (float) slider.valueToProportionOfLength (slider.getDoubleClickReturnValue());

    juce::Path arc;
    // The jmin and jmax let the arc be drawn whether the current angle lies before or after
    // arcStart.
    arc.addPieSegment (square, juce::jmin (arcStart, currentAngle), juce::jmax (arcStart, currentAngle), innerProportion);
    g.setColour (valueColour);
    g.fillPath (arc);

    // Rounded caps on the ring's mid radius; translucent caps keep off the arc.
    const auto midRadius = r - f / 2.0f;
    const auto opaque = valueColour.isOpaque();
    // Each cap is built at the origin on the ring's mid radius at 12 o'clock (negative y), then
    // rotated to its angle and moved to the centre.
    const auto cap = [&] (float angle, bool before)
    {
        juce::Path p;
        if (opaque)
            p.addRoundedRectangle (-f / 2.0f, -midRadius - f / 2.0f, f, f, 0.4f * f);
        else if (before)
            p.addRoundedRectangle (-f / 2.0f, -midRadius - f / 2.0f, f / 2.0f, f, 0.4f * f, 0.4f * f, true, false, true, false);
        else
            p.addRoundedRectangle (0.0f, -midRadius - f / 2.0f, f / 2.0f, f, 0.4f * f, 0.4f * f, false, true, false, true);
        p.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
        g.fillPath (p);
    };
    cap (startAngle, true);
    cap (currentAngle, false);
}
