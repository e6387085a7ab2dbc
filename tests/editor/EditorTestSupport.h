#pragma once

#include "OrynAudioProcessor.h"
#include "editor/OrynAudioProcessorEditor.h"

#include <memory>

namespace oryn::test
{
/** Deletes an editor the way a host does: the processor hears about it first. */
struct EditorDeleter
{
    void operator() (juce::AudioProcessorEditor* editor) const
    {
        if (editor != nullptr)
        {
            editor->processor.editorBeingDeleted (editor);
            delete editor;
        }
    }
};

using EditorPtr = std::unique_ptr<OrynAudioProcessorEditor, EditorDeleter>;

/** Opens the processor's editor as a host does (createEditor, first size included). */
inline EditorPtr openEditor (OrynAudioProcessor& processor)
{
    return EditorPtr (dynamic_cast<OrynAudioProcessorEditor*> (processor.createEditorIfNeeded()));
}

/** Replaces the display list for the lifetime of the object. */
struct ScopedDisplays
{
    explicit ScopedDisplays (std::vector<mv::pluginCore::PluginEditor::DisplayArea> displays)
    {
        mv::pluginCore::PluginEditor::setDisplaySource ([displays]
                                                        { return displays; });
    }
    ~ScopedDisplays() { mv::pluginCore::PluginEditor::setDisplaySource ({}); }
};

/** One display at the origin with the given user area (total area 40 pixels taller). */
inline mv::pluginCore::PluginEditor::DisplayArea displayWithUserArea (int width, int height)
{
    return { { 0, 0, width, height + 40 }, { 0, 40, width, height } };
}

/** Forgets any size a previous test left in the shared settings. */
inline void forgetRememberedSize (OrynAudioProcessor& processor)
{
    auto& tree = processor.getSettings().getTree();
    tree.removeProperty (mv::pluginCore::PluginEditor::defaultWidthKey, nullptr);
    tree.removeProperty (mv::pluginCore::PluginEditor::defaultHeightKey, nullptr);
}
} // namespace oryn::test
