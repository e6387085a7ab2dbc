#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

/** The circular memory under the engine's fractional delays: capacity slots plus one guard slot
    past the end that mirrors slot 0, so that a linear interpolation between the last and the
    first slot needs no wrap test.

    The storage is reserved apart from the capacity in use, so that a capacity can grow within
    its reservation without allocating; slots beyond the capacity are never written, and cost
    no resident memory until they are.

    The owner keeps its write position. There are two read rules, because their users differ in
    how a wrapped position is rounded, and the difference is audible in a bit-exact comparison:
    readFloored floors the position and then wraps the index; readWrapped wraps the position in
    float and then truncates. Keep each user on the rule it has.
*/
class InterpolatingRing
{
public:
    InterpolatingRing() = default;

    /** Makes room for at least numSlots slots plus the guard. Allocates only when the
        reservation grows, and then the contents are lost: clear before reading. Returns false
        (and keeps the old memory) when the allocation fails.
    */
    bool reserve (int numSlots)
    {
        if (numSlots <= reserved)
            return true;

        // Deliberately not value-initialised: pages nobody writes cost no resident memory.
        std::unique_ptr<float[]> replacement (new (std::nothrow) float[(size_t) numSlots + 1]);

        if (replacement == nullptr)
            return false;

        memory = std::move (replacement);
        reserved = numSlots;
        capacity = std::min (capacity, reserved);
        return true;
    }

    /** The capacity in use, within the reservation. The slots it adds hold garbage until the
        next clear.
    */
    void setCapacity (int numSlots) noexcept { capacity = std::clamp (numSlots, 0, reserved); }

    /** Zeroes the capacity in use and its guard. */
    void clear() noexcept
    {
        if (memory != nullptr)
            std::fill (memory.get(), memory.get() + capacity + 1, 0.0f);
    }

    int getCapacity() const noexcept { return capacity; }
    int getReservedCapacity() const noexcept { return reserved; }

    /** Writes one slot (0 ... capacity - 1); writing slot 0 refreshes the guard. */
    void write (int position, float x) noexcept
    {
        auto* data = memory.get();
        data[position] = x;

        if (position == 0)
            data[capacity] = x;
    }

    /** Writes one slot and leaves the guard alone: for owners writing several rings at once,
        who call refreshGuard after writing slot 0. */
    void writeSlot (int position, float x) noexcept { memory[(size_t) position] = x; }
    void refreshGuard() noexcept { memory[(size_t) capacity] = memory[0]; }

    float read (int position) const noexcept { return memory[(size_t) position]; }

    /** The slots themselves, for owners that run a whole block over them: the same rules
        hold (writing slot 0 must refresh the guard). */
    float* getSlots() noexcept { return memory.get(); }

    /** Linear interpolation from slot index (0 ... capacity - 1) towards the next one. */
    float interpolate (int index, float fraction) const noexcept
    {
        const auto* data = memory.get();
        return data[index] + fraction * (data[index + 1] - data[index]);
    }

    /** Floors the position, brings the index into the memory by one addition or subtraction of
        the capacity, and interpolates with the fraction left by the floor.
    */
    float readFloored (float position) const noexcept
    {
        auto index = (int) position;

        if ((float) index > position)
            --index;

        const auto fraction = position - (float) index;

        if (index < 0)
            index += capacity;
        else if (index >= capacity)
            index -= capacity;

        return interpolate (index, fraction);
    }

    /** Brings the position into the memory by one addition or subtraction of the capacity,
        then truncates it and interpolates.
    */
    float readWrapped (float position) const noexcept
    {
        // Two separate tests: adding the capacity to a tiny negative position may round up to
        // the capacity itself.
        if (position < 0.0f)
            position += (float) capacity;

        if (position >= (float) capacity)
            position -= (float) capacity;

        const auto index = (int) position;
        return interpolate (index, position - (float) index);
    }

private:
    std::unique_ptr<float[]> memory;
    int reserved = 0;
    int capacity = 0;
};
