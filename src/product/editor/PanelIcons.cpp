/*
 * Builds the main panel's icons as paths in the unit square and turns one icon into the
 * single-colour drawables that a DrawableButton shows. Icons drawn as lines, like the snowflake,
 * are stroked into outlines by strokeOf so they can be filled like the icons built from shapes.
 * coloursFor derives five colours from a track and a thumb colour. apply wraps the same path once
 * per colour and hands those images to the button.
 */
#include "PanelIcons.h"

namespace
{
// Fraction passed to Colour::brighter for the track colour while the pointer is over a button that
// is off.
constexpr float hoverBrightening = 0.2f;
// Fraction passed to Colour::darker for the thumb colour while the pointer is over a button that
// is on.
constexpr float onHoverDarkening = 0.08f;

// Turns a centre line into a fillable outline with rounded joints and caps; the thickness is in
// the same units as the path.
juce::Path strokeOf (const juce::Path& centreLine, float thickness)
{
    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, centreLine);
    return outline;
}

std::unique_ptr<juce::Drawable> drawableOf (const juce::Path& icon, juce::Colour colour)
{
    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setPath (icon);
    drawable->setFill (colour);
    return drawable;
}
} // namespace

juce::Path PanelIcons::note()
{
    // Head and stem sizes as fractions of the unit square.
    constexpr float headCentreX = 0.38f, headCentreY = 0.78f;
    constexpr float headRadiusX = 0.2f, headRadiusY = 0.14f;
    constexpr float headTilt = -0.35f; // radians, the head leans up to the right
    constexpr float stemLeft = 0.5f, stemWidth = 0.08f, stemTop = 0.06f;

    juce::Path head;
    // The bounding box comes from the centre and radii: x runs 0.18 to 0.58 and y runs 0.64 to
    // 0.92 before the tilt.
    head.addEllipse (headCentreX - headRadiusX, headCentreY - headRadiusY, 2.0f * headRadiusX, 2.0f * headRadiusY);
    // Rotating about the head's own centre tilts it without moving it.
    head.applyTransform (juce::AffineTransform::rotation (headTilt, headCentreX, headCentreY));

    // The stem joins the head's right edge; nonzero winding fills where they overlap.
    juce::Path icon (head);
    // The stem spans x 0.5 to 0.58 and runs down to the head's centre at 0.78, so it ends inside
    // the head.
    icon.addRectangle (stemLeft, stemTop, stemWidth, headCentreY - stemTop);
    return icon;
}

juce::Path PanelIcons::snowflake()
{
    constexpr float centre = 0.5f, armLength = 0.46f, branchAt = 0.62f, branchLength = 0.16f;
    constexpr float thickness = 0.07f;
    constexpr int arms = 6;

    juce::Path lines;
    for (int arm = 0; arm < arms; ++arm)
    {
        // Arms are 60 degrees apart: arm 0 points up, and arm 3 points down.
        const auto angle = juce::MathConstants<float>::twoPi * (float) arm / (float) arms;
        const auto rotate = juce::AffineTransform::rotation (angle, centre, centre);

        juce::Path one;
        one.startNewSubPath (centre, centre);
        one.lineTo (centre, centre - armLength);

        // A V-shaped branch two thirds along each arm.
        const auto branchY = centre - armLength * branchAt;
        // Each end of the V lies 0.112 (0.16 × 0.7) to the side of the arm and 0.112 further out,
        // so the V opens towards the tip.
        one.startNewSubPath (centre - branchLength * 0.7f, branchY - branchLength * 0.7f);
        one.lineTo (centre, branchY);
        one.lineTo (centre + branchLength * 0.7f, branchY - branchLength * 0.7f);

        // Each arm is built pointing up and then rotated about the centre into place.
        lines.addPath (one, rotate);
    }

    // The arms are stroked together into one outline. A tip reaches 0.46 plus half the 0.07
    // thickness, so 0.495 from the centre, which keeps it inside the square.
    return strokeOf (lines, thickness);
}

juce::Path PanelIcons::reverse()
{
    constexpr float top = 0.22f, bottom = 0.78f, middle = 0.5f;
    constexpr float leftTip = 0.04f, joint = 0.5f, rightBase = 0.96f;

    juce::Path icon;
    // The left triangle's base is the vertical at x 0.5, and the right triangle's tip touches that
    // base at its midpoint.
    icon.addTriangle (joint, top, joint, bottom, leftTip, middle);
    icon.addTriangle (rightBase, top, rightBase, bottom, joint, middle);
    return icon;
}

juce::Path PanelIcons::padlock()
{
    constexpr float bodyX = 0.16f, bodyY = 0.44f, bodyW = 0.68f, bodyH = 0.52f, bodyCorner = 0.08f;
    constexpr float shackleLeft = 0.3f, shackleRight = 0.7f, shackleTop = 0.06f, halfThickness = 0.045f;
    constexpr float keyholeX = 0.5f, keyholeY = 0.63f, keyholeRadius = 0.07f, keyholeSlotW = 0.05f, keyholeSlotH = 0.14f;
    constexpr auto halfPi = juce::MathConstants<float>::halfPi;

    juce::Path icon;

    // The shackle as one closed band that stands on the body without overlapping it.
    const auto radius = (shackleRight - shackleLeft) * 0.5f;
    const auto centreX = shackleLeft + radius, centreY = shackleTop + radius;
    icon.startNewSubPath (shackleLeft - halfThickness, bodyY);
    icon.lineTo (shackleLeft - halfThickness, centreY);
    // Arc angles run clockwise from twelve o'clock, so this sweeps from the left side over the top
    // to the right. The arc joins the line already drawn at x 0.255.
    icon.addCentredArc (centreX, centreY, radius + halfThickness, radius + halfThickness, 0.0f, -halfPi, halfPi);
    icon.lineTo (shackleRight + halfThickness, bodyY);
    icon.lineTo (shackleRight - halfThickness, bodyY);
    icon.lineTo (shackleRight - halfThickness, centreY);
    // The inner edge is traced back from right to left, closing the band into a single loop.
    icon.addCentredArc (centreX, centreY, radius - halfThickness, radius - halfThickness, 0.0f, halfPi, -halfPi);
    icon.lineTo (shackleLeft + halfThickness, bodyY);
    icon.closeSubPath();

    icon.addRoundedRectangle (bodyX, bodyY, bodyW, bodyH, bodyCorner);

    // The keyhole is cut out of the body: even-odd filling leaves the two touching parts open.
    icon.setUsingNonZeroWinding (false);
    // The circle spans y 0.56 to 0.70, and the slot runs from 0.70 to 0.84, all inside the body's
    // 0.44 to 0.96.
    icon.addEllipse (keyholeX - keyholeRadius, keyholeY - keyholeRadius, 2.0f * keyholeRadius, 2.0f * keyholeRadius);
    icon.addRectangle (keyholeX - keyholeSlotW * 0.5f, keyholeY + keyholeRadius, keyholeSlotW, keyholeSlotH);
    return icon;
}

PanelIcons::Colours PanelIcons::coloursFor (juce::Colour track, juce::Colour thumb)
{
    // The order follows the Colours fields: normal, over, down, normalOn, overOn.
    return { track, track.brighter (hoverBrightening), thumb, thumb, thumb.darker (onHoverDarkening) };
}

void PanelIcons::apply (juce::DrawableButton& button, const juce::Path& icon, const Colours& colours)
{
    // One drawable per colour, because each DrawablePath has a single fill.
    const auto normal = drawableOf (icon, colours.normal);
    const auto over = drawableOf (icon, colours.over);
    const auto down = drawableOf (icon, colours.down);
    const auto normalOn = drawableOf (icon, colours.normalOn);
    const auto overOn = drawableOf (icon, colours.overOn);
    button.setImages (normal.get(), over.get(), down.get(), nullptr, normalOn.get(), overOn.get(), nullptr, nullptr);
}
