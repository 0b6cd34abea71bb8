// The redraw of a screen from whatever a state holds: the input fills the
// PPU's registers field by field (low byte first), then the object table,
// the colour memory and video RAM, read round again where it runs out.
// Every pixel is drawn, none with bit 15 set, and each pixel not of a direct
// colour is counted in one row.
#include "formats/screen/renderer.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t next() { return size_ == 0 ? 0 : data_[at_++ % size_]; }

    template <typename Field> void fill(Field& field)
    {
        std::make_unsigned_t<Field> value = 0;
        for (std::size_t k = 0; k < sizeof(Field); ++k) {
            value = static_cast<std::make_unsigned_t<Field>>(value | next() << (8 * k));
        }
        std::memcpy(&field, &value, sizeof field);
    }

    template <typename Field, std::size_t N> void fill(std::array<Field, N>& fields)
    {
        for (Field& field : fields) {
            fill(field);
        }
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

ScreenState screenof(Input& input)
{
    ScreenState state;
    PpuRegisters& r = state.registers;
    input.fill(r.inidisp);
    input.fill(r.obsel);
    input.fill(r.bgmode);
    input.fill(r.mosaic);
    input.fill(r.bgsc);
    input.fill(r.bgnba);
    input.fill(r.hofs);
    input.fill(r.vofs);
    input.fill(r.m7sel);
    input.fill(r.matrix);
    input.fill(r.m7x);
    input.fill(r.m7y);
    input.fill(r.m7hofs);
    input.fill(r.m7vofs);
    input.fill(r.wsel);
    input.fill(r.wh);
    input.fill(r.wbglog);
    input.fill(r.wobjlog);
    input.fill(r.tm);
    input.fill(r.ts);
    input.fill(r.tmw);
    input.fill(r.tsw);
    input.fill(r.cgwsel);
    input.fill(r.cgadsub);
    input.fill(r.fixedcolour);
    input.fill(r.setini);
    input.fill(r.firstsprite);
    input.fill(state.oam);
    input.fill(state.cgram);
    input.fill(state.vram);
    return state;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input(data, size);
    const RenderedScreen screen = renderscreen(screenof(input));
    if (screen.pixels.size() != kFramePixels || screen.brightness < 0 || screen.brightness > 15) {
        std::abort();
    }
    std::size_t ofrows = 0;
    for (const ScreenPixel& pixel : screen.pixels) {
        if (pixel.colour > 0x7FFF) {
            std::abort();
        }
        ofrows += pixel.direct ? 0 : 1;
    }
    for (const RowOnScreen& row : rowsonscreen(screen)) {
        ofrows -= row.total();
    }
    if (ofrows != 0) {
        std::abort();
    }
    return 0;
}
