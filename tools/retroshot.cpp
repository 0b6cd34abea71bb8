// A small libretro host: loads an emulator core, runs a ROM for a number of
// frames with no input, and writes the last frame as a PNG, as a screenshot
// of the console's screen.
//   retroshot CORE ROMFILE FRAMES PNGFILE [CGRAMFILE] [--state STATEFILE]
// With CGRAMFILE it also writes the 512 bytes of work RAM from $7E:1000 on,
// where the scene sample (sample/scene.s) copies the console's colour memory;
// with STATEFILE what the core's retro_serialize gives, as the core's
// savestate (RetroArch keeps it so, inside its own blocks).
// It answers the environment calls that a core needs to run a plain ROM (the
// pixel format, the system and save folders, frame dupes, a log for the
// core's warnings) and refuses the rest.
#include <libretro.h>

#include <dlfcn.h>
#include <png.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The core's entry points that the host calls.
struct Core {
    void* library = nullptr;
    unsigned (*api_version)() = nullptr;
    void (*set_environment)(retro_environment_t) = nullptr;
    void (*set_video_refresh)(retro_video_refresh_t) = nullptr;
    void (*set_audio_sample)(retro_audio_sample_t) = nullptr;
    void (*set_audio_sample_batch)(retro_audio_sample_batch_t) = nullptr;
    void (*set_input_poll)(retro_input_poll_t) = nullptr;
    void (*set_input_state)(retro_input_state_t) = nullptr;
    void (*init)() = nullptr;
    void (*deinit)() = nullptr;
    void (*get_system_info)(retro_system_info*) = nullptr;
    void (*get_system_av_info)(retro_system_av_info*) = nullptr;
    bool (*load_game)(const retro_game_info*) = nullptr;
    void* (*get_memory_data)(unsigned) = nullptr;
    std::size_t (*get_memory_size)(unsigned) = nullptr;
    std::size_t (*serialize_size)() = nullptr;
    bool (*serialize)(void*, std::size_t) = nullptr;
    void (*unload_game)() = nullptr;
    void (*run)() = nullptr;
};

template <typename Function> void bind(void* library, const char* name, Function& function)
{
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) {
        throw std::runtime_error(std::string("the core has no ") + name);
    }
    function = reinterpret_cast<Function>(symbol);
}

Core loadcore(const char* path)
{
    Core core;
    core.library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (core.library == nullptr) {
        throw std::runtime_error(std::string("cannot load the core: ") + dlerror());
    }
    bind(core.library, "retro_api_version", core.api_version);
    bind(core.library, "retro_set_environment", core.set_environment);
    bind(core.library, "retro_set_video_refresh", core.set_video_refresh);
    bind(core.library, "retro_set_audio_sample", core.set_audio_sample);
    bind(core.library, "retro_set_audio_sample_batch", core.set_audio_sample_batch);
    bind(core.library, "retro_set_input_poll", core.set_input_poll);
    bind(core.library, "retro_set_input_state", core.set_input_state);
    bind(core.library, "retro_init", core.init);
    bind(core.library, "retro_deinit", core.deinit);
    bind(core.library, "retro_get_system_info", core.get_system_info);
    bind(core.library, "retro_get_system_av_info", core.get_system_av_info);
    bind(core.library, "retro_load_game", core.load_game);
    bind(core.library, "retro_get_memory_data", core.get_memory_data);
    bind(core.library, "retro_get_memory_size", core.get_memory_size);
    bind(core.library, "retro_serialize_size", core.serialize_size);
    bind(core.library, "retro_serialize", core.serialize);
    bind(core.library, "retro_unload_game", core.unload_game);
    bind(core.library, "retro_run", core.run);
    if (core.api_version() != RETRO_API_VERSION) {
        throw std::runtime_error("the core speaks another version of the libretro API");
    }
    return core;
}

// What the callbacks share with main: the folder for the core's files, the
// pixel format it chose and the last frame, as 8-bit red, green, blue.
std::string folder;
retro_pixel_format format = RETRO_PIXEL_FORMAT_0RGB1555;
unsigned framewidth = 0;
unsigned frameheight = 0;
std::vector<std::uint8_t> frame;

// The core's messages: warnings and errors only.
void logmessage(retro_log_level level, const char* text, ...)
{
    if (level < RETRO_LOG_WARN) {
        return;
    }
    std::va_list arguments;
    va_start(arguments, text);
    std::vfprintf(stderr, text, arguments);
    va_end(arguments);
}

bool environment(unsigned command, void* data)
{
    switch (command) {
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT: {
        const auto wanted = *static_cast<const retro_pixel_format*>(data);
        if (wanted != RETRO_PIXEL_FORMAT_XRGB8888 && wanted != RETRO_PIXEL_FORMAT_RGB565) {
            return false;
        }
        format = wanted;
        return true;
    }
    case RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY:
    case RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY:
        *static_cast<const char**>(data) = folder.c_str();
        return true;
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
        static_cast<retro_log_callback*>(data)->log = logmessage;
        return true;
    case RETRO_ENVIRONMENT_GET_CAN_DUPE:
        *static_cast<bool*>(data) = true;
        return true;
    default:
        return false;
    }
}

// Channels widened to 8 bits as the cores do for the screen: c << 3 | c >> 2
// for 5 bits, c << 2 | c >> 4 for 6.
void videorefresh(const void* data, unsigned width, unsigned height, std::size_t pitch)
{
    if (data == nullptr) {
        return; // the same frame again
    }
    framewidth = width;
    frameheight = height;
    frame.resize(std::size_t{width} * height * 3);
    std::uint8_t* out = frame.data();
    for (unsigned y = 0; y < height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(data) + y * pitch;
        for (unsigned x = 0; x < width; ++x) {
            if (format == RETRO_PIXEL_FORMAT_XRGB8888) {
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, row + 4 * x, 4);
                *out++ = static_cast<std::uint8_t>(pixel >> 16);
                *out++ = static_cast<std::uint8_t>(pixel >> 8);
                *out++ = static_cast<std::uint8_t>(pixel);
            } else {
                std::uint16_t pixel = 0;
                std::memcpy(&pixel, row + 2 * x, 2);
                const unsigned r = pixel >> 11, g = pixel >> 5 & 63, b = pixel & 31;
                *out++ = static_cast<std::uint8_t>(r << 3 | r >> 2);
                *out++ = static_cast<std::uint8_t>(g << 2 | g >> 4);
                *out++ = static_cast<std::uint8_t>(b << 3 | b >> 2);
            }
        }
    }
}

void audiosample(std::int16_t, std::int16_t) {}
std::size_t audiobatch(const std::int16_t*, std::size_t frames) { return frames; }
void inputpoll() {}
std::int16_t inputstate(unsigned, unsigned, unsigned, unsigned) { return 0; }

void writepng(const char* path)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        throw std::runtime_error(std::string("cannot write ") + path);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error(std::string("cannot write ") + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, framewidth, frameheight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (unsigned y = 0; y < frameheight; ++y) {
        png_write_row(png, frame.data() + std::size_t{y} * framewidth * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) {
        throw std::runtime_error(std::string("cannot write ") + path);
    }
}

// Where the scene sample leaves its copy of the colour memory in work RAM.
constexpr std::size_t kCgramCopy = 0x1000;
constexpr std::size_t kCgramBytes = 512;

void writecgramcopy(const Core& core, const char* path)
{
    const auto* ram = static_cast<const char*>(core.get_memory_data(RETRO_MEMORY_SYSTEM_RAM));
    if (ram == nullptr || core.get_memory_size(RETRO_MEMORY_SYSTEM_RAM) < kCgramCopy + kCgramBytes) {
        throw std::runtime_error("the core shows no work RAM");
    }
    std::ofstream out(path, std::ios::binary);
    out.write(ram + kCgramCopy, kCgramBytes);
    if (!out.flush()) {
        throw std::runtime_error(std::string("cannot write ") + path);
    }
}

void writestate(const Core& core, const char* path)
{
    std::vector<char> state(core.serialize_size());
    if (state.empty() || !core.serialize(state.data(), state.size())) {
        throw std::runtime_error("the core saves no state");
    }
    std::ofstream out(path, std::ios::binary);
    out.write(state.data(), static_cast<std::streamsize>(state.size()));
    if (!out.flush()) {
        throw std::runtime_error(std::string("cannot write ") + path);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const char* statefile = nullptr;
    if (argc >= 7 && std::strcmp(argv[argc - 2], "--state") == 0) {
        statefile = argv[argc - 1];
        argc -= 2;
    }
    if (argc != 5 && argc != 6) {
        std::fputs("usage: retroshot CORE ROMFILE FRAMES PNGFILE [CGRAMFILE] [--state STATEFILE]\n", stderr);
        return 2;
    }
    try {
        std::ifstream romfile(argv[2], std::ios::binary);
        if (!romfile) {
            throw std::runtime_error(std::string("cannot read ") + argv[2]);
        }
        const std::vector<char> rom(std::istreambuf_iterator<char>(romfile), {});
        const long frames = std::strtol(argv[3], nullptr, 10);

        char scratch[] = "/tmp/retroshot-XXXXXX";
        if (mkdtemp(scratch) == nullptr) {
            throw std::runtime_error("cannot make a folder for the core");
        }
        folder = scratch;

        Core core = loadcore(argv[1]);
        core.set_environment(environment);
        core.set_video_refresh(videorefresh);
        core.set_audio_sample(audiosample);
        core.set_audio_sample_batch(audiobatch);
        core.set_input_poll(inputpoll);
        core.set_input_state(inputstate);
        core.init();
        retro_system_info system{};
        core.get_system_info(&system);
        const std::string rompath = std::filesystem::absolute(argv[2]).string();
        retro_game_info game{rompath.c_str(), system.need_fullpath ? nullptr : rom.data(),
                             system.need_fullpath ? 0 : rom.size(), nullptr};
        if (!core.load_game(&game)) {
            throw std::runtime_error(std::string("the core cannot run ") + argv[2]);
        }
        // Cores may choose their pixel format only when asked for the screen's size.
        retro_system_av_info screen{};
        core.get_system_av_info(&screen);
        for (long k = 0; k < frames; ++k) {
            core.run();
        }
        if (frame.empty()) {
            throw std::runtime_error("the core showed no frame");
        }
        writepng(argv[4]);
        if (argc == 6) {
            writecgramcopy(core, argv[5]);
        }
        if (statefile != nullptr) {
            writestate(core, statefile);
        }
        core.unload_game();
        core.deinit();
        std::filesystem::remove_all(folder);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "retroshot: %s\n", error.what());
        return 1;
    }
    return 0;
}
