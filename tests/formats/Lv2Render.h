#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <map>

namespace oryn::test
{
/** A small offline LV2 host on Debian's lilv library: loads one bundle, sets parameters with
    patch:Set messages (the way LV2 hosts address plug-ins whose parameters are not control
    ports) and runs audio through it in fixed blocks. */
struct Lv2Render
{
    juce::File bundle;
    juce::String pluginUri;
    double sampleRate = 48000.0;
    int blockSize = 512;

    /** Parameter ID (the part of its URI after the plug-in's) to plain value. */
    std::map<juce::String, float> parameters;

    /** Renders the input (one channel per audio input) into output; false with an error text. */
    bool render (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output, juce::String& error) const;
};
} // namespace oryn::test
