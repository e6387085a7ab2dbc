/*
 * Hosts an LV2 plug-in offline through lilv. render loads the bundle into a new world, finds the
 * plug-in by URI and instantiates it with URID map and unmap, block-length options and the
 * bounded-block feature. It then connects control ports to their defaults, atom ports to two
 * aligned buffers and audio ports to block-sized scratch buffers. Audio runs in blockSize chunks;
 * before each run the input sequence is rebuilt, with one patch:Set per parameter in the first
 * chunk only, and the output sequence is reset. The UridTable and the option values live on
 * render's stack and outlast the instance, which is freed before render returns.
 */
#include "Lv2Render.h"

// The LV2 headers are C, written to C's warning standards.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wzero-as-null-pointer-constant"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>
#pragma GCC diagnostic pop

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace oryn::test
{
namespace
{
    // Capacity of each atom buffer. The forge writes the input sequence into it, and the output
    // sequence is announced with this size minus the atom header.
    constexpr size_t atomBufferBytes = 65536;

    /** The urid:map and urid:unmap features over one table. */
    struct UridTable
    {
        // Index i holds the URI whose URID is i + 1, so 0 is never handed out.
        std::vector<std::string> uris;

        // A linear scan returns the existing URID for a known URI; otherwise the URI is appended.
        // The first URI gets 1, the second 2, and a repeated URI always gets the same id.
        LV2_URID map (const char* uri)
        {
            for (size_t i = 0; i < uris.size(); ++i)
                if (uris[i] == uri)
                    return (LV2_URID) (i + 1);
            uris.emplace_back (uri);
            return (LV2_URID) uris.size();
        }

        const char* unmap (LV2_URID urid) const
        {
            // Returns nullptr for 0 and for any id past the end of the table.
            return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
        }

        // Plain C entry points: the handle is the UridTable stored in the LV2_URID_Map and
        // LV2_URID_Unmap structs.
        static LV2_URID mapCallback (LV2_URID_Map_Handle handle, const char* uri)
        {
            return static_cast<UridTable*> (handle)->map (uri);
        }

        static const char* unmapCallback (LV2_URID_Unmap_Handle handle, LV2_URID urid)
        {
            return static_cast<UridTable*> (handle)->unmap (urid);
        }
    };

    // The deleters let unique_ptr free lilv objects on every return path, including the early
    // error returns.
    struct WorldDeleter
    {
        void operator() (LilvWorld* world) const { lilv_world_free (world); }
    };

    struct NodeDeleter
    {
        void operator() (LilvNode* node) const { lilv_node_free (node); }
    };

    using Node = std::unique_ptr<LilvNode, NodeDeleter>;

    /** An atom buffer, aligned for the 64-bit fields of atom events. */
    struct AtomBuffer
    {
        // uint64_t elements give the 8-byte alignment; 65536 / 8 = 8192 zeroed elements.
        std::vector<uint64_t> storage = std::vector<uint64_t> (atomBufferBytes / sizeof (uint64_t));
        void* data() { return storage.data(); }
        auto* sequence() { return static_cast<LV2_Atom_Sequence*> (data()); }
    };
} // namespace

// Each call builds and tears down its own world and instance, so calls share nothing. It returns
// false with error set when the plug-in is missing, cannot be instantiated, or has a different
// number of audio inputs than input has channels.
bool Lv2Render::render (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output, juce::String& error) const
{
    std::unique_ptr<LilvWorld, WorldDeleter> world (lilv_world_new());
    // The trailing slash makes the file URI name the bundle directory.
    const auto bundlePath = bundle.getFullPathName() + "/";
    Node bundleNode (lilv_new_file_uri (world.get(), nullptr, bundlePath.toRawUTF8()));
    lilv_world_load_bundle (world.get(), bundleNode.get());

    Node uriNode (lilv_new_uri (world.get(), pluginUri.toRawUTF8()));
    const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world.get()), uriNode.get());
    if (plugin == nullptr)
    {
        error = "no plug-in " + pluginUri + " in " + bundlePath;
        return false;
    }

    UridTable urids;
    LV2_URID_Map map{ &urids, UridTable::mapCallback };
    LV2_URID_Unmap unmap{ &urids, UridTable::unmapCallback };

    // The minimum of 1 allows the last chunk of the loop below to be shorter than blockSize; the
    // maximum and nominal lengths are both blockSize.
    const int32_t minBlock = 1, maxBlock = blockSize;
    const float rate = (float) sampleRate;
    const auto intType = urids.map (LV2_ATOM__Int);
    // Each option points at a local above, so those locals must stay alive while the instance
    // exists. The entry with key 0 and no value ends the array.
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &minBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t), intType, &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_PARAMETERS__sampleRate), sizeof (float), urids.map (LV2_ATOM__Float), &rate },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr }
    };

    LV2_Feature mapFeature{ LV2_URID__map, &map };
    LV2_Feature unmapFeature{ LV2_URID__unmap, &unmap };
    // LV2_Feature's data field is a non-const void*, so the const option array is cast.
    LV2_Feature optionsFeature{ LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    // This feature carries no data; it declares that run lengths stay within the min and max
    // options.
    LV2_Feature boundedFeature{ LV2_BUF_SIZE__boundedBlockLength, nullptr };
    // The feature list is null-terminated.
    const LV2_Feature* features[] = { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr };

    auto* instance = lilv_plugin_instantiate (plugin, sampleRate, features);
    if (instance == nullptr)
    {
        error = "the plug-in could not be instantiated";
        return false;
    }

    Node audioClass (lilv_new_uri (world.get(), LV2_CORE__AudioPort));
    Node controlClass (lilv_new_uri (world.get(), LV2_CORE__ControlPort));
    Node atomClass (lilv_new_uri (world.get(), LV2_ATOM__AtomPort));
    Node inputClass (lilv_new_uri (world.get(), LV2_CORE__InputPort));

    const auto numPorts = lilv_plugin_get_num_ports (plugin);
    std::vector<float> defaults (numPorts), controls (numPorts);
    // Fills in one default per port index; a port with no default gets NaN, which the loop below
    // turns into 0.
    lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, defaults.data());

    std::vector<uint32_t> audioInputs, audioOutputs;
    AtomBuffer atomIn, atomOut;

    // Audio ports are collected by direction for later connection. Control ports connect to their
    // own slot in controls, which is already sized so the addresses never move. Every atom port of
    // one direction shares atomIn or atomOut.
    for (uint32_t p = 0; p < numPorts; ++p)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, p);
        const bool isInput = lilv_port_is_a (plugin, port, inputClass.get());
        if (lilv_port_is_a (plugin, port, audioClass.get()))
            (isInput ? audioInputs : audioOutputs).push_back (p);
        else if (lilv_port_is_a (plugin, port, controlClass.get()))
        {
            controls[p] = std::isnan (defaults[p]) ? 0.0f : defaults[p];
            lilv_instance_connect_port (instance, p, &controls[p]);
        }
        else if (lilv_port_is_a (plugin, port, atomClass.get()))
        {
            lilv_instance_connect_port (instance, p, isInput ? atomIn.data() : atomOut.data());
        }
    }

    // The counts must match exactly, one input channel per audio input port.
    if ((int) audioInputs.size() != input.getNumChannels())
    {
        error = "the plug-in has " + juce::String ((int) audioInputs.size()) + " audio inputs";
        lilv_instance_free (instance);
        return false;
    }

    output.setSize ((int) audioOutputs.size(), input.getNumSamples());
    // input is const and its offset changes per chunk, so each chunk is copied through these fixed
    // scratch buffers, which stay connected for the whole render.
    juce::AudioBuffer<float> inBlock (input.getNumChannels(), blockSize), outBlock ((int) audioOutputs.size(), blockSize);
    for (size_t c = 0; c < audioInputs.size(); ++c)
        lilv_instance_connect_port (instance, audioInputs[c], inBlock.getWritePointer ((int) c));
    for (size_t c = 0; c < audioOutputs.size(); ++c)
        lilv_instance_connect_port (instance, audioOutputs[c], outBlock.getWritePointer ((int) c));

    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &map);
    const auto sequenceType = urids.map (LV2_ATOM__Sequence);
    const auto patchSet = urids.map (LV2_PATCH__Set);
    const auto patchProperty = urids.map (LV2_PATCH__property);
    const auto patchValue = urids.map (LV2_PATCH__value);

    // Activation comes after every port is connected and before the first run.
    lilv_instance_activate (instance);

    // Example: 48000 samples with blockSize 512 give 93 full chunks and a final chunk of 384.
    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const auto n = juce::jmin (blockSize, input.getNumSamples() - start);

        // The parameters go with the first block, as a host sends a session's settings.
        lv2_atom_forge_set_buffer (&forge, static_cast<uint8_t*> (atomIn.data()), atomBufferBytes);
        // The forge restarts at the buffer's beginning each chunk, so chunks after the first carry
        // an empty sequence.
        LV2_Atom_Forge_Frame sequenceFrame;
        lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);
        if (start == 0)
        {
            for (const auto& [id, value] : parameters)
            {
                // Each parameter becomes an event at frame 0: a patch:Set object whose property is
                // the URID of pluginUri + ":" + id and whose value is the plain float.
                lv2_atom_forge_frame_time (&forge, 0);
                LV2_Atom_Forge_Frame objectFrame;
                lv2_atom_forge_object (&forge, &objectFrame, 0, patchSet);
                lv2_atom_forge_key (&forge, patchProperty);
                lv2_atom_forge_urid (&forge, urids.map ((pluginUri + ":" + id).toRawUTF8()));
                lv2_atom_forge_key (&forge, patchValue);
                lv2_atom_forge_float (&forge, value);
                lv2_atom_forge_pop (&forge, &objectFrame);
            }
        }
        // Popping the sequence frame completes the sequence's size.
        lv2_atom_forge_pop (&forge, &sequenceFrame);

        // The output sequence is empty with the buffer's capacity as its size.
        atomOut.sequence()->atom.type = sequenceType;
        // The output sequence starts empty, and its size tells the plug-in how much space it may
        // write events into.
        atomOut.sequence()->atom.size = (uint32_t) (atomBufferBytes - sizeof (LV2_Atom));

        for (int c = 0; c < input.getNumChannels(); ++c)
            inBlock.copyFrom (c, 0, input, c, start, n);

        // Runs only n frames, and only those n frames are copied back, so the last, shorter chunk
        // leaves nothing stale in output.
        lilv_instance_run (instance, (uint32_t) n);

        for (int c = 0; c < output.getNumChannels(); ++c)
            output.copyFrom (c, start, outBlock, c, 0, n);
    }

    // The instance is deactivated before it is freed. The Node objects are destroyed before world
    // because world was declared first.
    lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
    return true;
}
} // namespace oryn::test
