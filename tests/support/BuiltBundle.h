#pragma once

#include "PluginLoader.h"

#include <gtest/gtest.h>

namespace oryn::test
{
/** The VST3 bundle this build made (ORYN_TEST_BUNDLE, defined by the test target). */
inline juce::File builtBundle() { return juce::File (ORYN_TEST_BUNDLE); }

/** The built bundle loaded through the framework's VST3 hosting, as a DAW loads it; a
    failure fails the running test with the loader's reason. */
inline std::unique_ptr<juce::AudioPluginInstance> loadBuiltBundle (double sampleRate, int blockSize)
{
    juce::String error;
    auto instance = PluginLoader::load (builtBundle(), sampleRate, blockSize, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}
} // namespace oryn::test
