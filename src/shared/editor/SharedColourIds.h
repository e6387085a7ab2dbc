#pragma once

namespace mv::pluginCore::colourIds
{
// Colour IDs of the maker's own components. The components declare these values as their
// colour IDs; the look and feel supplies the colours.
namespace updateChangeLog
{
    constexpr int background = 0x00c89320;
    constexpr int text = 0x00c89321;
} // namespace updateChangeLog

namespace displayText
{
    constexpr int background = 0x0cbdef31;
    constexpr int text = 0x0cbdef32;
} // namespace displayText

namespace tooltipDisplay
{
    constexpr int background = 0x0c32aada;
    constexpr int text = 0x0c32aadb;
    constexpr int boldText = 0x0c32aadc;
    constexpr int defaultText = 0x0c32aadd;
} // namespace tooltipDisplay

namespace pluginHeader
{
    constexpr int background = 0x0c324433;
} // namespace pluginHeader

namespace pluginFooter
{
    constexpr int background = 0x0c321192;
} // namespace pluginFooter

namespace presetsBar
{
    constexpr int background = 0x00c19910;
} // namespace presetsBar
} // namespace mv::pluginCore::colourIds
