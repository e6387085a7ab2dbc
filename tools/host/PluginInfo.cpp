/*
 * Builds the text reports printed for a loaded plug-in instance. A fixed list of input and output
 * channel sets is probed one pair at a time through checkBusesLayoutSupported, parameterTable
 * gives the ID, name, accepted values and default for each parameter, and describe joins the
 * plug-in's description, the layout results, the parameter details and the tail length. Each
 * function returns a plain string for the caller to print.
 */
#include "PluginInfo.h"

#include "OrynParamIDs.h"
#include "ParameterText.h"

namespace
{
constexpr int textLength = 64;
} // namespace

std::vector<PluginInfo::LayoutCheck> PluginInfo::layoutsToCheck()
{
    using Set = juce::AudioChannelSet;
    return {
        { "stereo -> stereo", Set::stereo(), Set::stereo() },
        { "mono -> stereo", Set::mono(), Set::stereo() },
        { "mono -> mono", Set::mono(), Set::mono() },
        { "stereo -> mono", Set::stereo(), Set::mono() },
        { "5.1 -> stereo", Set::create5point1(), Set::stereo() },
        { "stereo -> 5.1", Set::stereo(), Set::create5point1() },
    };
}

bool PluginInfo::supportsLayout (juce::AudioPluginInstance& instance, const LayoutCheck& layout)
{
    // Each probe offers exactly one input bus and one output bus, and the query does not change
    // the instance's current layout.
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (layout.input);
    buses.outputBuses.add (layout.output);
    return instance.checkBusesLayoutSupported (buses);
}

juce::String PluginInfo::parameterTable (juce::AudioPluginInstance& instance)
{
    juce::String text;
    for (auto* p : instance.getParameters())
    {
        const auto index = p->getParameterIndex();
        // The host's own bypass comes last and has no ID: it is set by its name.
        const auto id = index < OrynParamIDs::numParameters ? juce::String (OrynParamIDs::all[index]) : p->getName (textLength);
        text << "  " << id.paddedRight (' ', 20) << " " << p->getName (textLength).paddedRight (' ', 18) << " "
             << ParameterText::acceptedValues (*p) << "; default " << p->getText (p->getDefaultValue(), textLength).trim() << "\n";
    }
    return text;
}

juce::String PluginInfo::describe (const juce::PluginDescription& description, juce::AudioPluginInstance& instance)
{
    juce::String text;
    text << "Name:         " << description.name << "\n"
         << "Manufacturer: " << description.manufacturerName << "\n"
         << "Version:      " << description.version << "\n"
         << "Category:     " << description.category << "\n"
         << "Format:       " << description.pluginFormatName << "\n"
         << "File:         " << description.fileOrIdentifier << "\n";

    text << "Bus layouts:\n";
    for (const auto& layout : layoutsToCheck())
        text << "  " << layout.name.paddedRight (' ', 18) << (supportsLayout (instance, layout) ? "accepted" : "refused") << "\n";

    const auto& parameters = instance.getParameters();
    text << "Parameters (" << parameters.size() << "):\n";

    for (auto* p : parameters)
    {
        // Indices are shown counting from 1.
        text << "  " << juce::String (p->getParameterIndex() + 1).paddedLeft (' ', 2) << "  "
             << p->getName (textLength).quoted().paddedRight (' ', 22)
             << " label " << p->getLabel().quoted().paddedRight (' ', 7)
             << " default " << p->getText (p->getDefaultValue(), textLength).quoted().paddedRight (' ', 20)
             << " current " << p->getCurrentValueAsText().quoted() << "\n";
    }

    const auto tail = instance.getTailLengthSeconds();
    // An infinite tail is printed as the word, not as a number.
    text << "Tail length:  " << (std::isinf (tail) ? juce::String ("infinite") : juce::String (tail) + " s") << "\n";
    return text;
}
