// oryn-host: a small command-line VST3 host for the Oryn bundle.

#include "DemoInput.h"
#include "OfflineRenderer.h"
#include "ParameterText.h"
#include "PluginInfo.h"
#include "PluginLoader.h"

#include <cmath>
#include <iostream>

namespace
{
// Rate and block size for loading the plug-in in info and render help only; a render does not use
// them.
constexpr double infoSampleRate = 48000.0;
constexpr int infoBlockSize = 512;

const char* usage =
    "usage:\n"
    "  oryn-host info [--plugin BUNDLE]\n"
    "  oryn-host render IN.wav OUT.wav [--plugin BUNDLE] [--set ID=VALUE ...] [--state FILE]\n"
    "                   [--preset FILE] [--block N] [--tail SECONDS] [--bpm BPM]\n"
    "  oryn-host demo-input OUT.wav\n"
    "  oryn-host render --help      the render options and every parameter's values\n"
    "BUNDLE defaults to ~/.vst3/Oryn.vst3; VALUE is the parameter's display text.\n";

const char* renderHelp =
    "usage: oryn-host render IN.wav OUT.wav [options]\n"
    "\n"
    "Streams IN.wav (mono or stereo, any sample rate) through the plug-in and writes OUT.wav:\n"
    "stereo 32-bit float at the input's sample rate, the input's length plus the tail.\n"
    "\n"
    "options:\n"
    "  --plugin BUNDLE  the VST3 bundle (default ~/.vst3/Oryn.vst3)\n"
    "  --preset FILE    apply a preset file (.mvpreset) as the preset manager would\n"
    "  --state FILE     apply a state chunk saved by the plug-in\n"
    "  --set ID=VALUE   set a parameter, after any preset or state; repeatable. ID is one of\n"
    "                   the IDs below or the parameter's name; VALUE is the text the plug-in\n"
    "                   displays (\"70\", \"+5th\", \"Enabled\"; two-valued ones also take 0/1).\n"
    "                   A value the parameter does not take stops the render with an error.\n"
    "  --tail SECONDS   keep rendering this long after the input ends (default 5, up to 600)\n"
    "  --block N        block size in samples (default 512, 1 to 65536)\n"
    "  --bpm BPM        the tempo a synced pre-delay follows (default 120)\n";

bool isHelp (const juce::String& arg)
{
    return arg == "--help" || arg == "-h" || arg == "help";
}

// Every error goes to stderr with the tool's prefix and returns 1; run returns 2 only when no
// command is given.
int fail (const juce::String& message)
{
    std::cerr << "oryn-host: " << message << std::endl;
    return 1;
}

juce::File fileArgument (const juce::String& path)
{
    // Relative paths resolve against the current directory, while getChildFile keeps an absolute
    // path as given.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

int runInfo (const juce::File& bundle)
{
    juce::PluginDescription description;
    juce::String error;
    // The description is read first, so a bundle that cannot be described fails with that error
    // and is never loaded.
    if (! PluginLoader::describe (bundle, description, error))
        return fail (error);

    auto instance = PluginLoader::load (bundle, infoSampleRate, infoBlockSize, error);
    if (instance == nullptr)
        return fail (error);

    std::cout << PluginInfo::describe (description, *instance) << std::flush;
    return 0;
}

/** The render options, then the bundle's parameters when it loads (or where to find them). */
int printRenderHelp (const juce::File& bundle)
{
    std::cout << renderHelp << "\n";
    juce::String error;
    auto instance = PluginLoader::load (bundle, infoSampleRate, infoBlockSize, error);
    // A failed load is not an error here: the help is still printed and the exit code is 0.
    if (instance == nullptr)
    {
        std::cout << "The parameters are listed here once the bundle loads (" << error << ");\n"
                  << "build and install it (scripts/demo.sh), or name it with --plugin.\n";
        return 0;
    }

    std::cout << "parameters (ID, name, values, default):\n"
              << PluginInfo::parameterTable (*instance) << std::flush;
    return 0;
}

int runRender (const juce::StringArray& args, juce::File bundle)
{
    OfflineRenderer::Options options;
    options.bundle = bundle;
    juce::StringArray positional;

    // Options are read in one pass; a flag that needs a value matches only when another argument
    // follows, so a trailing "--tail" falls into the unknown or incomplete branch.
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Later options overwrite earlier ones, while each --set is appended in order.
        const bool hasValue = i + 1 < args.size();

        if (arg == "--set" && hasValue)
        {
            const auto setting = args[++i];
            if (! setting.contains ("="))
                return fail ("--set takes ID=VALUE, not " + setting);
            // Only the first "=" splits, so "ID=a=b" gives the value "a=b"; both sides are
            // trimmed, and an empty side is passed on as is.
            options.settings.emplace_back (setting.upToFirstOccurrenceOf ("=", false, false).trim(),
                                           setting.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else if (arg == "--state" && hasValue)
            options.stateFile = fileArgument (args[++i]);
        else if (arg == "--preset" && hasValue)
            options.presetFile = fileArgument (args[++i]);
        else if ((arg == "--block" || arg == "--tail" || arg == "--bpm") && hasValue)
        {
            // A whole-text number: "--tail 8s" is an error, not a silent zero.
            const auto parsed = ParameterText::plainNumber (args[++i].trim());
            if (! parsed)
                return fail (arg + " takes a number, not " + args[i]);
            const auto number = *parsed;
            // A fractional or oversized block is stored as 0, which the check below refuses with
            // the --block message: "--block 2.5" and "--block 100000" both fail there, and
            // "--block -4" fails as below 1.
            if (arg == "--block")
                options.blockSize = number == std::floor (number) && std::abs (number) <= OfflineRenderer::maximumBlockSize ? (int) number : 0;
            else if (arg == "--tail")
                options.tailSeconds = number;
            else
                options.bpm = number;
        }
        else if (arg.startsWith ("--"))
            return fail ("unknown or incomplete option " + arg + "\n" + usage);
        else
            positional.add (arg);
    }

    // Exactly two non-option arguments are needed: the input first, then the output.
    if (positional.size() != 2)
        return fail (juce::String ("render needs an input and an output file\n") + usage);

    // Limits are checked after parsing, so the order of the options does not matter.
    if (options.blockSize < 1 || options.blockSize > OfflineRenderer::maximumBlockSize)
        return fail ("--block must be between 1 and " + juce::String (OfflineRenderer::maximumBlockSize));
    if (options.bpm <= 0.0)
        return fail ("--bpm must be positive");
    if (options.tailSeconds < 0.0 || options.tailSeconds > OfflineRenderer::maximumTailSeconds)
        return fail ("--tail must be between 0 and " + juce::String (OfflineRenderer::maximumTailSeconds) + " seconds");

    options.input = fileArgument (positional[0]);
    options.output = fileArgument (positional[1]);
    // Progress rewrites one stderr line using a carriage return and ends it with a newline once
    // done reaches 1.
    options.progress = [] (double done)
    { std::cerr << "\rrendering " << juce::roundToInt (done * 100.0) << " %" << (done >= 1.0 ? "\n" : "") << std::flush; };

    juce::String error;
    if (! OfflineRenderer::render (options, error))
        return fail (error);

    std::cout << "wrote " << options.output.getFullPathName() << std::endl;
    return 0;
}

int run (juce::StringArray args)
{
    auto bundle = PluginLoader::defaultBundle();
    // --plugin is removed before the command is read, so it may come before or after the command;
    // only its first occurrence is taken, and a second one reaches runRender as an unknown option.
    const auto pluginIndex = args.indexOf ("--plugin");
    if (pluginIndex >= 0)
    {
        if (pluginIndex + 1 >= args.size())
            return fail ("--plugin needs a bundle path");
        bundle = fileArgument (args[pluginIndex + 1]);
        args.removeRange (pluginIndex, 2);
    }

    // Running with no arguments prints usage to stderr and returns 2, apart from the failure code
    // 1.
    if (args.isEmpty())
    {
        std::cerr << usage;
        return 2;
    }

    const auto command = args[0];
    args.remove (0);

    if (isHelp (command))
    {
        std::cout << usage;
        return 0;
    }

    // --help or -h anywhere after the command wins over the other arguments, so "render in.wav
    // --help" prints the render help and renders nothing.
    const bool wantsHelp = args.contains ("--help") || args.contains ("-h");
    if (wantsHelp && command == "render")
        return printRenderHelp (bundle);
    if (wantsHelp && (command == "info" || command == "demo-input"))
    {
        std::cout << usage;
        return 0;
    }

    if (command == "info")
        return args.isEmpty() ? runInfo (bundle) : fail (juce::String ("info takes no arguments\n") + usage);

    if (command == "render")
        return runRender (args, bundle);

    if (command == "demo-input")
    {
        if (args.size() != 1)
            return fail (juce::String ("demo-input needs an output file\n") + usage);
        juce::String error;
        const auto file = fileArgument (args[0]);
        if (! DemoInput::write (file, DemoInput::defaultSampleRate, error))
            return fail (error);
        std::cout << "wrote " << file.getFullPathName() << std::endl;
        return 0;
    }

    return fail ("unknown command " + command + "\n" + usage);
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    int result = 0;
    {
        // run, and every plug-in instance it creates, finishes within the initialiser's lifetime;
        // the result is kept outside the scope so it can be returned afterwards.
        const juce::ScopedJuceInitialiser_GUI juceSystem;
        result = run (args);
    }
    return result;
}
