/*
 * Builds wordmarks from hand-placed centre lines instead of font glyphs. makeGlyph maps an
 * upper-case letter to its strokes in a box one unit high, with x running from 0 to the glyph's
 * width. createWordmark lays these glyphs side by side on one path, then strokes the whole path
 * once with round caps and joins, so the result is a filled outline. canDraw reuses makeGlyph and
 * only asks whether any strokes came back.
 */
#include "StrokeLettering.h"

namespace mv::pluginCore
{
namespace
{
    /** One letter's centre lines in a box 1 unit high, and the box's width. */
    struct Glyph
    {
        float width = 0.0f;
        juce::Path lines;
    };

    // Joins the points with straight lines as one open sub-path, so addPath can append it to a
    // glyph as a separate stroke; an empty list gives an empty path.
    juce::Path polyline (std::initializer_list<juce::Point<float>> points)
    {
        juce::Path p;
        bool first = true;
        for (auto point : points)
        {
            if (first)
                p.startNewSubPath (point);
            else
                p.lineTo (point);
            first = false;
        }
        return p;
    }

    // y grows downward, with 0 at the letter's top and 1 at its baseline. Any letter not listed,
    // space included, falls to default and gets no strokes, only spaceWidth, which is why canDraw
    // is false for it.
    Glyph makeGlyph (juce::juce_wchar letter)
    {
        Glyph g;
        auto& p = g.lines;
        constexpr auto pi = juce::MathConstants<float>::pi;

        switch (letter)
        {
            case 'A':
                g.width = 0.8f;
                p = polyline ({ { 0.0f, 1.0f }, { 0.4f, 0.0f }, { 0.8f, 1.0f } });
                p.addPath (polyline ({ { 0.16f, 0.62f }, { 0.64f, 0.62f } }));
                break;
            case 'C':
                g.width = 0.75f;
                // The final true starts the arc as its own sub-path; 0.6π of the ellipse's full
                // turn is left out as the letter's opening.
                p.addCentredArc (0.45f, 0.5f, 0.45f, 0.5f, 0.0f, 0.3f * pi, 1.7f * pi, true);
                break;
            case 'E':
                g.width = 0.6f;
                p = polyline ({ { 0.6f, 0.0f }, { 0.0f, 0.0f }, { 0.0f, 1.0f }, { 0.6f, 1.0f } });
                p.addPath (polyline ({ { 0.0f, 0.5f }, { 0.5f, 0.5f } }));
                break;
            case 'I':
                // A single vertical stroke: with zero width the next letter starts just one
                // letterGap to the right, and the stroke's thickness spills half on each side of x
                // = 0.
                g.width = 0.0f;
                p = polyline ({ { 0.0f, 0.0f }, { 0.0f, 1.0f } });
                break;
            case 'K':
                g.width = 0.65f;
                p = polyline ({ { 0.0f, 0.0f }, { 0.0f, 1.0f } });
                p.addPath (polyline ({ { 0.65f, 0.0f }, { 0.0f, 0.6f } }));
                p.addPath (polyline ({ { 0.24f, 0.4f }, { 0.65f, 1.0f } }));
                break;
            case 'L':
                g.width = 0.55f;
                p = polyline ({ { 0.0f, 0.0f }, { 0.0f, 1.0f }, { 0.55f, 1.0f } });
                break;
            case 'M':
                g.width = 0.9f;
                p = polyline ({ { 0.0f, 1.0f }, { 0.0f, 0.0f }, { 0.45f, 0.62f }, { 0.9f, 0.0f }, { 0.9f, 1.0f } });
                break;
            case 'N':
                g.width = 0.7f;
                p = polyline ({ { 0.0f, 1.0f }, { 0.0f, 0.0f }, { 0.7f, 1.0f }, { 0.7f, 0.0f } });
                break;
            case 'O':
                g.width = 0.9f;
                p.addCentredArc (0.45f, 0.5f, 0.45f, 0.5f, 0.0f, 0.0f, 2.0f * pi, true);
                // Closing the full ellipse makes the stroker join its ends instead of putting two
                // round caps on the seam.
                p.closeSubPath();
                break;
            case 'R':
                g.width = 0.62f;
                p = polyline ({ { 0.0f, 1.0f }, { 0.0f, 0.0f }, { 0.34f, 0.0f } });
                p.cubicTo (0.66f, 0.0f, 0.66f, 0.52f, 0.34f, 0.52f);
                p.lineTo (0.0f, 0.52f);
                p.addPath (polyline ({ { 0.3f, 0.52f }, { 0.62f, 1.0f } }));
                break;
            case 'T':
                g.width = 0.7f;
                p = polyline ({ { 0.0f, 0.0f }, { 0.7f, 0.0f } });
                p.addPath (polyline ({ { 0.35f, 0.0f }, { 0.35f, 1.0f } }));
                break;
            case 'U':
                g.width = 0.7f;
                p = polyline ({ { 0.0f, 0.0f }, { 0.0f, 0.62f } });
                // The control points lie below the baseline so that the curve's lowest point, at
                // its middle, is 0.125·0.62·2 + 0.375·1.08·2 = 0.965, near the baseline.
                p.cubicTo (0.0f, 1.08f, 0.7f, 1.08f, 0.7f, 0.62f);
                p.lineTo (0.7f, 0.0f);
                break;
            case 'V':
                g.width = 0.8f;
                p = polyline ({ { 0.0f, 0.0f }, { 0.4f, 1.0f }, { 0.8f, 0.0f } });
                break;
            case 'Y':
                g.width = 0.75f;
                p = polyline ({ { 0.0f, 0.0f }, { 0.375f, 0.5f }, { 0.75f, 0.0f } });
                p.addPath (polyline ({ { 0.375f, 0.5f }, { 0.375f, 1.0f } }));
                break;
            default:
                g.width = StrokeLettering::spaceWidth;
                break;
        }

        return g;
    }
} // namespace

bool StrokeLettering::canDraw (juce::juce_wchar letter)
{
    return ! makeGlyph (letter).lines.isEmpty();
}

juce::Path StrokeLettering::createWordmark (const juce::String& text, float strokeThickness, float letterGap)
{
    juce::Path centreLines;
    float x = 0.0f;

    for (auto letter : text.toUpperCase())
    {
        const auto glyph = makeGlyph (letter);
        centreLines.addPath (glyph.lines, juce::AffineTransform::translation (x, 0.0f));
        // A space or unknown letter advances 0.5 + 0.3 = 0.8 with the defaults; the gap after the
        // last letter is added to x but never used.
        x += glyph.width + letterGap;
    }

    juce::Path outline;
    // Stroking the combined centre lines once gives every letter the same thickness; the outline
    // reaches half a thickness past the centre lines, e.g. from -0.065 to 1.065 vertically with
    // the default 0.13.
    juce::PathStrokeType (strokeThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, centreLines);
    // Stroked pieces overlap where strokes cross or meet (A's bar, K's arms); non-zero winding
    // fills these overlaps instead of letting even-odd filling cut holes there.
    outline.setUsingNonZeroWinding (true);
    return outline;
}
} // namespace mv::pluginCore
