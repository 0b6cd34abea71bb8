// Conversion between 8-bit colour channels and SNES colour words.
//
// An SNES colour word is 16 bits stored low byte first:
//   low byte  (c1): bits 0-4 red, bits 5-7 green bits 0-2
//   high byte (c2): bits 0-1 green bits 3-4, bits 2-6 blue, bit 7 unused
//
// Every conversion works one bit at a time through the bit helpers. Byte
// results come back as signed 8-bit values widened to int, so a byte with
// bit 7 set is negative; callers store them into byte arrays, where only the
// bit pattern counts. A byte argument counts only through its low 8 bits.
#pragma once

#include <cstdint>

constexpr int kColours = 16;

using ByteSlots = std::uint8_t[kColours];
using IntSlots = std::int32_t[kColours];

// The bit helpers are defined here, so that the scan's inner loop, which
// sets bit 7 of every high byte it compares, inlines them.
inline int createbit() { return 1; }
inline int createnull() { return 0; }

namespace bits {
inline int asbyte(int value) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(value)); }
// Bit numbers outside 0-7 select no bit of a byte.
inline int mask(int bit) { return bit >= 0 && bit < 8 ? createbit() << bit : 0; }
} // namespace bits

// Note the argument orders: testbit(bit, byte) but setbit(byte, bit).
inline int testbit(int bit, int byte) { return bits::asbyte(byte & bits::mask(bit)); }
inline int setbit(int byte, int bit) { return bits::asbyte(byte | bits::mask(bit)); }

// Reduction: adds each channel byte into its slot at index i, then divides the
// slot by 8. With zeroed slots that keeps the top five bits of each channel.
void getcolor(int red, int green, int blue, int i, IntSlots& rs, IntSlots& gs, IntSlots& bs);

// Pack 5-bit channels (limited to 0-31, negatives act as 0) into the high and
// the low byte of a colour word. The index and the current bytes are part of
// the calling convention only: both are built from createnull's empty byte.
int makesnes1(int red, int green, int blue, int i, int low, int high);
int makesnes2(int red, int green, int blue, int i, int low, int high);

// Decoding: adds each 5-bit field of the word (low, high) into its slot at
// index i, then multiplies the slot by 8. Bit 15 takes no part.
void getcolor(int low, int high, int i, IntSlots& rs, IntSlots& gs, IntSlots& bs);

// Returns `start` with the bits of `value` (limited to 0-255) set.
int makehex(int value, int i, int start);
