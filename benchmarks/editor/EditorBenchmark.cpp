#include "OrynAudioProcessor.h"
#include "editor/OrynAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
void closeEditor (juce::AudioProcessorEditor* editor)
{
    editor->processor.editorBeingDeleted (editor);
    delete editor;
}

/** What a host does when the user opens the plug-in window and closes it again: create
    the editor (first size included), size it, destroy it. Another instance's window stays
    open, so the look and feel and the fonts already exist and are shared. */
void openAndCloseEditor (benchmark::State& state)
{
    OrynAudioProcessor other, processor;
    auto* otherEditor = other.createEditorIfNeeded();
    for (auto _ : state)
    {
        auto* editor = processor.createEditorIfNeeded();
        editor->setSize (1050, 457);
        benchmark::DoNotOptimize (editor->getHeight());
        closeEditor (editor);
    }
    closeEditor (otherEditor);
}
BENCHMARK (openAndCloseEditor)->Unit (benchmark::kMillisecond);

/** The first window of a session: the look and feel and the fonts are built each time
    (no other window holds them), and the whole window is painted once. */
void firstWindowOfTheSessionWithPaint (benchmark::State& state)
{
    OrynAudioProcessor processor;
    for (auto _ : state)
    {
        auto* editor = processor.createEditorIfNeeded();
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        benchmark::DoNotOptimize (image.getWidth());
        closeEditor (editor);
    }
}
BENCHMARK (firstWindowOfTheSessionWithPaint)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    // The processor creates preset folders and the editor writes settings: keep both out
    // of the real user folders.
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("oryn-editor-benchmark-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
    for (const auto* variable : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS" })
    {
        const auto folder = root.getChildFile (variable);
        (void) folder.createDirectory();
        setenv (variable, folder.getFullPathName().toRawUTF8(), 1);
    }

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            result = 1;
        else
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    (void) root.deleteRecursively();
    return result;
}
