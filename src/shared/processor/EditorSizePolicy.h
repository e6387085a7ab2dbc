#pragma once

namespace mv::pluginCore
{
/** What the processor asks of the editor it opens: its size policy, and the moment its
    first size is set. The editor base implements it, so the processor needs no editor
    header. */
class EditorSizePolicy
{
public:
    struct SizeLimits
    {
        int minimumWidth = 0, minimumHeight = 0, maximumWidth = 0, maximumHeight = 0;
    };

    virtual ~EditorSizePolicy() = default;

    virtual SizeLimits getSizeLimits() const = 0;
    /** Width / height, or 0 for a free ratio. */
    virtual double getAspectRatio() const = 0;
    /** Called once the first size is set; from then on resizes are the user's choice. */
    virtual void firstSizeSet() = 0;
};
} // namespace mv::pluginCore
