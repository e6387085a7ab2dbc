#include "OneBranchProcessor.h"

#include "FastTanh.h"

#include <array>

OneBranchProcessor::OneBranchProcessor()
    : saturationGain (1.0f / compressor.getThresholdGain())
{
    // The output tank only diffuses: its loop stays open.
    outputTank.setFeedbackTarget (0.0f);
}

void OneBranchProcessor::prepare (int maximumBlockSize, double sampleRate)
{
    juce::ignoreUnused (maximumBlockSize);

    loopFeedback.reset (sampleRate, smoothingSeconds);
    blend.reset (sampleRate, smoothingSeconds);
    compressor.prepare (sampleRate);

    loopLowPassLeft.c = loopLowPassRight.c = Biquad::makeLowPass (sampleRate, loopLowPassHz, loopInverseQ);
    loopHighPassLeft.c = loopHighPassRight.c = Biquad::makeHighPass (sampleRate, loopHighPassHz, loopInverseQ);

    outputTank.prepare (sampleRate);
}

void OneBranchProcessor::reset()
{
    compressor.reset();
    loopHighPassLeft.reset();
    loopHighPassRight.reset();
    loopLowPassLeft.reset();
    loopLowPassRight.reset();
    outputTank.reset();
    loopLeft = 0.0f;
    loopRight = 0.0f;
}

void OneBranchProcessor::setWidth (float width)
{
    outputTank.setWidthTarget (width);
}

inline void OneBranchProcessor::processOneSample (float& left, float& right) noexcept
{
    const auto w = loopFeedback.getNextValue();
    left = (left + w * loopLeft) / (w + 1.0f);
    right = (right + w * loopRight) / (w + 1.0f);

    loopLeft = left;
    loopRight = right;
    processSample (loopLeft, loopRight);

    const auto d = blend.getNextValue();
    left = (1.0f - d) * left + d * loopLeft;
    right = (1.0f - d) * right + d * loopRight;

    compressor.processSample (loopLeft, loopRight);
    loopLeft = FastTanh::process (loopLeft) * saturationGain;
    loopRight = FastTanh::process (loopRight) * saturationGain;
    loopLeft = loopLowPassLeft.process (loopHighPassLeft.process (loopLeft));
    loopRight = loopLowPassRight.process (loopHighPassRight.process (loopRight));
}

void OneBranchProcessor::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    if (buffer.getNumChannels() <= 0 || numSamples <= 0)
        return;

    auto* left = buffer.getWritePointer (0);
    // A mono buffer runs the loop with both sides equal and keeps the left result.
    auto* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    std::array<float, ReverbTank::chunkSize> discardedRight;

    // The output tank's result never returns into the loop, so the loop runs over a stretch
    // first and the tank diffuses the whole stretch after it.
    for (int done = 0; done < numSamples;)
    {
        const auto length = right != nullptr ? numSamples - done : juce::jmin (ReverbTank::chunkSize, numSamples - done);
        auto* chunkLeft = left + done;
        auto* chunkRight = right != nullptr ? right + done : discardedRight.data();

        for (int i = 0; i < length; ++i)
        {
            auto l = chunkLeft[i];
            auto r = right != nullptr ? chunkRight[i] : l;
            processOneSample (l, r);
            chunkLeft[i] = l;
            chunkRight[i] = r;
        }

        outputTank.processBlock (chunkLeft, chunkRight, length);
        done += length;
    }
}
