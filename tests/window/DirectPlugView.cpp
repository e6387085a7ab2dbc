/*
 * Opens a second edit controller for a VST3 plug-in that a JUCE instance already hosts, so a test
 * can call the editor view's size methods directly. open reuses the shared library that is already
 * loaded, takes its factory, reads the controller class ID from the hosted instance's component,
 * then creates, initialises and connects a controller and asks it for an editor view. Each step
 * stores its interface in the object as it goes, so an early return hands the partly built object
 * to the destructor, which undoes the steps in reverse. The size methods rely on the view, which
 * open sets before it returns an object.
 */
#include "DirectPlugView.h"

#include <pluginterfaces/vst/ivstcomponent.h>

#include <dlfcn.h>

namespace oryn::test
{
namespace
{
    using GetFactoryProc = Steinberg::IPluginFactory* (*) ();

    juce::File moduleOf (const juce::File& bundle)
    {
        // For a bundle Foo.vst3 this gives Foo.vst3/Contents/x86_64-linux/Foo.so, so only the
        // Linux x86-64 layout is found.
        return bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
    }

    template <typename Interface>
    Interface* query (Steinberg::FUnknown* object, const Steinberg::TUID iid)
    {
        void* result = nullptr;
        // Under VST3's reference-counting rules, a successful queryInterface adds a reference that
        // the caller must release.
        if (object == nullptr || object->queryInterface (iid, &result) != Steinberg::kResultOk)
            return nullptr;
        return static_cast<Interface*> (result);
    }

    /** The hosted instance's IComponent, as JUCE's hosting hands it to a host that asks. */
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        Steinberg::Vst::IComponent* component = nullptr;
        // This is called only when the instance is hosted as VST3; otherwise component stays
        // nullptr and open reports that no edit controller is named.
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
    };

    template <typename Interface>
    void release (Interface*& object)
    {
        if (object != nullptr)
            object->release();
        // The pointer is nulled so that a later release of the same field, as in the destructor,
        // does nothing.
        object = nullptr;
    }
} // namespace

std::unique_ptr<DirectPlugView> DirectPlugView::open (juce::AudioPluginInstance& instance,
                                                      const juce::File& bundle,
                                                      juce::String& error)
{
    std::unique_ptr<DirectPlugView> result (new DirectPlugView());
    auto& r = *result;

    // The hosted instance loaded the module already: take another reference to it.
    const auto module = moduleOf (bundle);
    // RTLD_NOLOAD returns a handle only for a library already in the process, and it raises that
    // library's reference count without ever loading it, so a path that differs from the one the
    // host used fails here. The dlclose in the destructor balances it.
    r.moduleHandle = dlopen (module.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD);
    if (r.moduleHandle == nullptr)
    {
        error = "the module " + module.getFullPathName() + " is not loaded";
        return nullptr;
    }

    const auto getFactory = reinterpret_cast<GetFactoryProc> (dlsym (r.moduleHandle, "GetPluginFactory"));
    // The returned factory carries a reference, which the destructor releases.
    r.factory = getFactory != nullptr ? getFactory() : nullptr;
    if (r.factory == nullptr)
    {
        error = "the module has no plug-in factory";
        return nullptr;
    }

    ComponentFinder finder;
    instance.getExtensions (finder);
    auto* component = finder.component;
    Steinberg::TUID controllerId{};
    if (component == nullptr || component->getControllerClassId (controllerId) != Steinberg::kResultOk)
    {
        error = "the hosted instance names no edit controller";
        return nullptr;
    }

    void* created = nullptr;
    if (r.factory->createInstance (controllerId, Steinberg::Vst::IEditController_iid, &created) != Steinberg::kResultOk || created == nullptr)
    {
        error = "the factory made no edit controller";
        return nullptr;
    }
    r.controller = static_cast<Steinberg::Vst::IEditController*> (created);

    if (r.controller->initialize (nullptr) != Steinberg::kResultOk)
    {
        error = "the edit controller did not initialise";
        // Releasing here nulls the field, so the destructor does not call terminate on a
        // controller whose initialize failed.
        release (r.controller);
        return nullptr;
    }

    r.controllerConnection = query<Steinberg::Vst::IConnectionPoint> (r.controller, Steinberg::Vst::IConnectionPoint_iid);
    r.componentConnection = query<Steinberg::Vst::IConnectionPoint> (component, Steinberg::Vst::IConnectionPoint_iid);
    // Only the controller is told about its peer; the destructor disconnects that same direction.
    if (r.controllerConnection == nullptr || r.componentConnection == nullptr
        || r.controllerConnection->connect (r.componentConnection) != Steinberg::kResultOk)
    {
        error = "the edit controller could not be connected to the component";
        return nullptr;
    }

    r.plugView = r.controller->createView (Steinberg::Vst::ViewType::kEditor);
    if (r.plugView == nullptr)
    {
        error = "the edit controller made no editor view";
        return nullptr;
    }

    return result;
}

DirectPlugView::~DirectPlugView()
{
    // The view owns the plug-in's editor: it goes first, then the controller, as a host does.
    release (plugView);

    if (controllerConnection != nullptr && componentConnection != nullptr)
        controllerConnection->disconnect (componentConnection);
    release (componentConnection);
    release (controllerConnection);

    if (controller != nullptr)
        controller->terminate();
    release (controller);
    release (factory);

    // This goes last because the code of every released object lives in the module; the hosted
    // instance keeps its own load, so this drops only the extra reference.
    if (moduleHandle != nullptr)
        dlclose (moduleHandle);
}

juce::Point<int> DirectPlugView::getSize() const
{
    Steinberg::ViewRect rect;
    // A refusal is reported as (-1, -1) rather than as a zero or uninitialised rectangle.
    if (plugView->getSize (&rect) != Steinberg::kResultTrue)
        return { -1, -1 };
    return { rect.getWidth(), rect.getHeight() };
}

juce::Point<int> DirectPlugView::checkSizeConstraint (int width, int height) const
{
    // The view may rewrite rect to a size it accepts. Its return code is ignored, so if it refuses
    // without touching rect, the request comes back unchanged.
    Steinberg::ViewRect rect (0, 0, width, height);
    (void) plugView->checkSizeConstraint (&rect);
    return { rect.getWidth(), rect.getHeight() };
}

bool DirectPlugView::onSize (int width, int height) const
{
    Steinberg::ViewRect rect (0, 0, width, height);
    return plugView->onSize (&rect) == Steinberg::kResultTrue;
}

bool DirectPlugView::canResize() const
{
    return plugView->canResize() == Steinberg::kResultTrue;
}
} // namespace oryn::test
