// drownlight-assetgen ICON_FOLDER FONT_FOLDER OUTPUT_FOLDER
// drownlight-assetgen --desktop-icons ICON_FOLDER NAME OUTPUT_FOLDER
//
// Writes every picture and sound of the game as the file it is stored as: picture_N.ico for the
// icons and sprite pictures, picture_N.bmp for the backgrounds and the title art, sound_N.wav.
// With --desktop-icons, writes the emblem for the desktop instead, as
// OUTPUT_FOLDER/hicolor/SIZExSIZE/apps/NAME.png in every size of kDesktopIconSizes.
// The same sources always give the same bytes.
#include <cstdio>
#include <exception>
#include <fstream>

#include "assets/gen/generate.hpp"
#include "sound/sounds.hpp"

namespace {

using drownlight::gen::Bytes;

void Write(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string Name(const char* kind, int number, const char* extension) {
    return std::string(kind) + "_" + std::to_string(number) + extension;
}

}  // namespace

int DesktopIcons(const std::filesystem::path& icons, const std::string& name,
                 const std::filesystem::path& out) {
    namespace gen = drownlight::gen;
    for (const auto& p : gen::MakeIcons(icons)) {
        if (p.number != 1) continue;  // the emblem
        for (const int size : gen::kDesktopIconSizes) {
            const auto folder =
                out / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
            std::filesystem::create_directories(folder);
            Write(folder / (name + ".png"), gen::PngFile(gen::ScaleNearest(p.picture, size)));
        }
        return 0;
    }
    throw std::runtime_error("no emblem among the icons");
}

int main(int argc, char** argv) {
    namespace gen = drownlight::gen;
    const bool desktop = argc == 5 && std::string(argv[1]) == "--desktop-icons";
    if (argc != 4 && !desktop) {
        std::fprintf(stderr,
                     "usage: drownlight-assetgen ICON_FOLDER FONT_FOLDER OUTPUT_FOLDER\n"
                     "       drownlight-assetgen --desktop-icons ICON_FOLDER NAME OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        if (desktop) return DesktopIcons(argv[2], argv[3], argv[4]);
        const std::filesystem::path icons = argv[1], fonts = argv[2], out = argv[3];
        std::filesystem::create_directories(out);
        const auto pictures = gen::MakeIcons(icons);
        for (const auto& p : pictures) {
            Write(out / Name("picture", p.number, ".ico"), gen::IconFile(p.picture));
        }
        for (int number = 11; number <= 15; ++number) {
            Write(out / Name("picture", number, ".bmp"),
                  gen::BmpFile(500, 375, gen::MakeBackground(number)));
        }
        Write(out / Name("picture", 104, ".bmp"),
              gen::BmpFile(400, 260, gen::MakeTitleArt(fonts, pictures)));
        for (const int number : drownlight::sounds::kAll) {
            const gen::Sound s = gen::MakeSound(number);
            Write(out / Name("sound", number, ".wav"), gen::WavFile(s.channels, s.rate, s.samples));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "drownlight-assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
