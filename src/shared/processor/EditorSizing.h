#pragma once

namespace mv::pluginCore
{
/** What the processor needs from its editor to give it its first size: the editor's size
    limits and fixed ratio, and a way to say that the first sizing is done. The editor
    implements it, so the processor never needs the editor's class. */
class EditorSizing
{
public:
    struct SizeLimits
    {
        int minimumWidth = 0, minimumHeight = 0, maximumWidth = 0, maximumHeight = 0;
    };

    virtual ~EditorSizing() = default;

    virtual SizeLimits getSizeLimits() const = 0;
    /** Width / height, or 0 for a free ratio. */
    virtual double getAspectRatio() const = 0;
    /** Called once the first size is set. */
    virtual void setInitialised() = 0;
};
} // namespace mv::pluginCore
