#include "OrynAudioProcessor.h"
#include "editor/OrynAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

namespace
{
/** Marks every component dirty, the cached images of the buffered controls included. */
void invalidateAll (juce::Component& component)
{
    component.repaint();
    for (auto* child : component.getChildren())
        invalidateAll (*child);
}

/** Paints the whole open window at its default size, as after a resize: every control
    redrawn from scratch. */
void fullRepaintOfTheEditor (benchmark::State& state)
{
    OrynAudioProcessor processor;
    auto* editor = processor.createEditorIfNeeded();
    editor->setSize (1050, 457);
    juce::Image canvas (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);

    for (auto _ : state)
    {
        invalidateAll (*editor);
        juce::Graphics g (canvas);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (canvas.getPixelAt (500, 200));
    }

    processor.editorBeingDeleted (editor);
    delete editor;
}
BENCHMARK (fullRepaintOfTheEditor)->Unit (benchmark::kMillisecond);

/** The same window painted again with nothing changed: the controls come from their
    cached images. */
void repaintWithCachedControls (benchmark::State& state)
{
    OrynAudioProcessor processor;
    auto* editor = processor.createEditorIfNeeded();
    editor->setSize (1050, 457);
    juce::Image canvas (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (canvas);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (canvas.getPixelAt (500, 200));
    }

    processor.editorBeingDeleted (editor);
    delete editor;
}
BENCHMARK (repaintWithCachedControls)->Unit (benchmark::kMillisecond);
} // namespace
