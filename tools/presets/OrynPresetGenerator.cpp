// Builds the factory preset library from FactoryPresetTable with the plug-in's own preset
// writer, so the files always match the current format; and plays the library back.
//
//   oryn_make_presets OUTPUT_FOLDER             writes Init.mvpreset and the designed presets
//   oryn_make_presets --check LIBRARY_FOLDER    exit status 1 when a file is missing or differs
//   oryn_make_presets --audition LIBRARY_FOLDER renders every preset file and prints what it
//                                               measures against what the table intends
//   oryn_make_presets --gallery LIBRARY_FOLDER  the same as a Markdown page (docs/presets)

#include "FactoryPresetTable.h"
#include "OrynAudioProcessor.h"
#include "PresetAudition.h"
#include "presets/PresetFileWriter.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Exit statuses: 0 when everything matched or was written; 1 when a file is out of date, cannot be
// written, or has no declared intent in the table; 2 for bad arguments; 3 when the table names an
// unknown parameter or a value outside its range.
constexpr int exitOk = 0;
constexpr int exitDifferent = 1;
constexpr int exitUsage = 2;
constexpr int exitBadTable = 3;

/** The processor creates its preset folders and reads settings: keep that out of the
    caller's real folders. */
juce::File redirectDataFolders()
{
    // A fresh, not yet existing folder below the temp directory. Each XDG variable gets its own
    // subfolder there and is overwritten by setenv (flag 1). The folder is returned so main can
    // delete it once JUCE has shut down.
    auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("oryn-presets", {}, false);
    for (const auto* variable : { "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME" })
    {
        const auto folder = scratch.getChildFile (variable);
        (void) folder.createDirectory();
        ::setenv (variable, folder.getFullPathName().toRawUTF8(), 1);
    }
    return scratch;
}

// One processor is reused for every preset, so each preset starts from the defaults; otherwise
// values from the previous preset would leak into the next file.
void resetToDefaults (OrynAudioProcessor& processor)
{
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (p->getDefaultValue());
}

// Table values are plain, so they are checked against the range's start and end and only then
// turned into 0..1. On a linear range of 0 to 100, a value of 25 becomes 0.25. The loop stops at
// the first bad entry, leaving earlier entries already set.
bool apply (OrynAudioProcessor& processor, const FactoryPresetTable::Preset& preset)
{
    for (const auto& [id, value] : preset.values)
    {
        auto* parameter = processor.getParameterState().getParameter (id);
        if (parameter == nullptr || value < parameter->getNormalisableRange().start || value > parameter->getNormalisableRange().end)
        {
            std::cerr << preset.name << ": bad parameter " << id << " = " << value << "\n";
            return false;
        }
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
    return true;
}

struct Output
{
    juce::File file;
    juce::String text;
    std::unique_ptr<juce::XmlElement> xml;
};

// Works in two passes. Every preset's state is built first, so a bad table entry returns
// exitBadTable before any file is written or compared. The second pass turns each state into text
// and either compares it or writes it.
int generate (const juce::File& folder, bool checkOnly)
{
    OrynAudioProcessor processor;
    std::vector<Output> outputs;

    for (const auto& preset : FactoryPresetTable::getPresets())
    {
        resetToDefaults (processor);
        if (! apply (processor, preset))
            return exitBadTable;

        // The state is captured right after apply, before the next preset resets the processor.
        outputs.push_back ({ folder.getChildFile (preset.relativePath()), {}, processor.createStateXml (false) });
    }

    int status = exitOk;

    for (auto& output : outputs)
    {
        output.text = mv::pluginCore::PresetFileWriter::toText (*output.xml);

        if (checkOnly)
        {
            // In check mode a missing file counts as out of date. The comparison is an exact
            // string match against the writer's text, so any difference fails it, including
            // whitespace.
            if (! output.file.existsAsFile() || output.file.loadFileAsString() != output.text)
            {
                std::cerr << "out of date: " << output.file.getFullPathName() << "\n";
                status = exitDifferent;
            }
            continue;
        }

        (void) output.file.getParentDirectory().createDirectory();
        // A failed write is reported but does not stop the remaining files from being written.
        if (! mv::pluginCore::PresetFileWriter::write (*output.xml, output.file))
        {
            std::cerr << "cannot write " << output.file.getFullPathName() << "\n";
            status = exitDifferent;
        }
    }

    // The summary is printed only when every file matched or was written.
    if (status == exitOk)
        std::cout << (checkOnly ? "up to date: " : "wrote ") << outputs.size() << " presets in " << folder.getFullPathName() << "\n";

    return status;
}

/** Every preset file below the library, in the order of the table, then any the table lacks. */
std::vector<juce::File> presetFiles (const juce::File& library)
{
    // Files named by the table come first, in table order, and only if they exist.
    std::vector<juce::File> files;
    for (const auto& preset : FactoryPresetTable::getPresets())
        if (library.getChildFile (preset.relativePath()).existsAsFile())
            files.push_back (library.getChildFile (preset.relativePath()));

    // A recursive search by extension, sorted, appends every preset file the table does not list,
    // so extra files are still auditioned and reported.
    juce::Array<juce::File> found;
    (void) library.findChildFiles (found, juce::File::findFiles, true, juce::String ("*") + OrynAudioProcessor::presetExtension);
    found.sort();
    for (const auto& file : found)
        if (std::find (files.begin(), files.end(), file) == files.end())
            files.push_back (file);
    return files;
}

// A non-finite value prints as "inf", which is what reverberationSeconds returns for a tail that
// never decays. With decimals 0 the value is rounded to an integer.
juce::String fixed (double value, int decimals)
{
    if (! std::isfinite (value))
        return "inf";
    return decimals > 0 ? juce::String (value, decimals) : juce::String (juce::roundToInt (value));
}

juce::String range (const FactoryPresetTable::Range& r, int decimals)
{
    return fixed (r.low, decimals) + " to " + fixed (r.high, decimals);
}

/** File name of a preset's spectrogram: its path below the library with one '-' for every
    run of '/', ' ' and '-' (as scripts/preset-gallery.sh names them). */
juce::String imageName (const juce::File& library, const juce::File& file)
{
    // Example: "Pads/Wide - Dark" becomes "Pads-Wide---Dark" after the replacement, and the loop
    // collapses it to "Pads-Wide-Dark", giving "Pads-Wide-Dark.png".
    auto name = file.getRelativePathFrom (library).upToLastOccurrenceOf (".", false, false).replaceCharacters ("/ ", "--");
    while (name.contains ("--"))
        name = name.replace ("--", "-");
    return name + ".png";
}

// Any file without a declared intent sets status 1. In gallery mode such a file is left out of the
// page entirely. In text mode it is still measured and printed against an empty intent whose
// ranges read "0 to 0".
int audition (const juce::File& library, bool markdown)
{
    int status = exitOk;

    if (markdown)
        std::cout << "| Preset | Shift | RT60 (s) | intended | Centroid (Hz) | intended | Frozen hold (s) |\n"
                  << "| --- | --- | --- | --- | --- | --- | --- |\n";

    juce::String pictures;

    for (const auto& file : presetFiles (library))
    {
        const auto name = file.getRelativePathFrom (library).upToLastOccurrenceOf (".", false, false);
        const auto* preset = FactoryPresetTable::find (library, file);
        const FactoryPresetTable::Intent undeclared;
        if (preset == nullptr || ! preset->intent.isDeclared())
        {
            std::cerr << name << ": no intended measurements in the table\n";
            status = exitDifferent;
            if (markdown)
                continue;
        }

        const auto& intent = preset != nullptr ? preset->intent : undeclared;
        // A file the table lacks is measured in every way, frozen too.
        const auto measureFreeze = preset == nullptr || intent.frozenSustainSeconds > 0.0;
        const auto result = PresetAudition::audition (file, measureFreeze);
        // Only filled in when a frozen render was made; otherwise the column shows "-".
        const auto holds = measureFreeze ? fixed (result.frozenSustainSeconds, 1) + " of " + fixed (PresetAudition::frozenSeconds, 1) + " (at least " + fixed (intent.frozenSustainSeconds, 1) + ")" : juce::String ("-");

        if (markdown)
        {
            // Lowercased, stripped of everything but letters, digits, spaces and '-', with spaces
            // turned into '-'. For example, "Pads/Wide - Dark" becomes "padswide---dark", linking
            // the table row to the "### name" heading added to pictures.
            const auto anchor = name.toLowerCase().retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789 -").replaceCharacter (' ', '-');
            std::cout << "| [" << name << "](#" << anchor << ") | " << FactoryPresetTable::describe (intent.shift)
                      << " | " << fixed (result.reverberationSeconds, 2) << " | " << range (intent.decaySeconds, 1)
                      << " | " << fixed (result.centroidHz, 0) << " | " << range (intent.centroidHz, 0)
                      << " | " << holds << " |\n";
            pictures << "\n### " << name << "\n\n![" << name << "](" << imageName (library, file) << ")\n";
        }
        else
            std::cout << name << ": tail " << fixed (result.tailLevelDb, 1) << " dBFS, RT60 " << fixed (result.reverberationSeconds, 2)
                      << " s (" << range (intent.decaySeconds, 1) << "), centroid " << fixed (result.centroidHz, 0) << " Hz ("
                      << range (intent.centroidHz, 0) << "), peak " << fixed (juce::Decibels::gainToDecibels (result.peak), 1)
                      << " dBFS, frozen hold " << holds << (result.finite ? "" : ", NOT FINITE") << "\n";
    }

    // The headings and images collected in pictures follow the whole table, under their own
    // section.
    if (markdown)
        std::cout << "\n## Spectrograms\n"
                  << pictures;
    return status;
}
} // namespace

int main (int argc, char** argv)
{
    // The option is read only when exactly two arguments follow the program. With a single
    // argument the option stays empty and the argument is the output folder for generate. Three
    // arguments with an unknown option fall through to the usage message.
    const juce::String option (argc == 3 ? argv[1] : "");
    const bool checkOnly = option == "--check";
    const bool auditionOnly = option == "--audition" || option == "--gallery";
    if (argc != 2 && ! checkOnly && ! auditionOnly)
    {
        std::cerr << "usage: oryn_make_presets OUTPUT_FOLDER\n"
                     "       oryn_make_presets --check LIBRARY_FOLDER\n"
                     "       oryn_make_presets --audition LIBRARY_FOLDER\n"
                     "       oryn_make_presets --gallery LIBRARY_FOLDER\n";
        return exitUsage;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[argc - 1]);
    // Redirected before any processor is constructed, since construction already touches those
    // folders.
    const auto scratch = redirectDataFolders();

    int status = exitOk;
    {
        // Kept in an inner scope so that JUCE shuts down before the scratch folder is deleted.
        const juce::ScopedJuceInitialiser_GUI juce;
        status = auditionOnly ? audition (folder, option == "--gallery") : generate (folder, checkOnly);
    }

    (void) scratch.deleteRecursively();
    return status;
}
