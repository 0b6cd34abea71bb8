#include "colour.h"

namespace {

constexpr int kBitsInByte = 8;
constexpr int kMax5Bit = 31;

int limit5(int value) { return value > kMax5Bit ? kMax5Bit : value; }

// Sets `bit` of `byte` and takes `weight` from `value` when value exceeds
// weight - 1: one step of the threshold ladders below.
void ladderstep(int& value, int weight, int& byte, int bit)
{
    if (value > weight - 1) {
        byte = setbit(byte, bit);
        value -= weight;
    }
}

int reduce(int channel, int slot)
{
    for (int bit = kBitsInByte - 1; bit >= 0; --bit) {
        if (testbit(bit, channel) != 0) {
            slot += 1 << bit;
        }
    }
    return slot / 8;
}

// Adds the bits of `byte` selected by `bits` (most significant first) with the
// weights 16, 8, 4, 2, 1; `bytes` names the byte each bit is taken from.
int field(const int (&bytes)[5], const int (&bits)[5], int slot)
{
    int weight = 16;
    for (int k = 0; k < 5; ++k, weight /= 2) {
        if (testbit(bits[k], bytes[k]) != 0) {
            slot += weight;
        }
    }
    return slot * 8;
}

} // namespace

void getcolor(int red, int green, int blue, int i, IntSlots& rs, IntSlots& gs, IntSlots& bs)
{
    rs[i] = reduce(red, rs[i]);
    gs[i] = reduce(green, gs[i]);
    bs[i] = reduce(blue, bs[i]);
}

int makesnes1(int /*red*/, int green, int blue, int /*i*/, int /*low*/, int /*high*/)
{
    int byte = createnull();
    blue = limit5(blue);
    ladderstep(blue, 16, byte, 6);
    ladderstep(blue, 8, byte, 5);
    ladderstep(blue, 4, byte, 4);
    ladderstep(blue, 2, byte, 3);
    ladderstep(blue, 1, byte, 2);
    green = limit5(green);
    ladderstep(green, 16, byte, 1);
    ladderstep(green, 8, byte, 0);
    return byte;
}

int makesnes2(int red, int green, int /*blue*/, int /*i*/, int /*low*/, int /*high*/)
{
    int byte = createnull();
    // Green's bits 3 and 4 belong to the high byte: drop them without a bit.
    green = limit5(green);
    if (green > 15) {
        green -= 16;
    }
    if (green > 7) {
        green -= 8;
    }
    ladderstep(green, 4, byte, 7);
    ladderstep(green, 2, byte, 6);
    ladderstep(green, 1, byte, 5);
    red = limit5(red);
    ladderstep(red, 16, byte, 4);
    ladderstep(red, 8, byte, 3);
    ladderstep(red, 4, byte, 2);
    ladderstep(red, 2, byte, 1);
    ladderstep(red, 1, byte, 0);
    return byte;
}

void getcolor(int low, int high, int i, IntSlots& rs, IntSlots& gs, IntSlots& bs)
{
    rs[i] = field({low, low, low, low, low}, {4, 3, 2, 1, 0}, rs[i]);
    gs[i] = field({high, high, low, low, low}, {1, 0, 7, 6, 5}, gs[i]);
    bs[i] = field({high, high, high, high, high}, {6, 5, 4, 3, 2}, bs[i]);
}

int makehex(int value, int /*i*/, int start)
{
    int byte = start;
    for (int bit = kBitsInByte - 1; bit >= 0; --bit) {
        ladderstep(value, 1 << bit, byte, bit);
    }
    return byte;
}
