/*
 * Turns a caption into a coverage mask with stb_truetype. Get maps a font and scale to a cached
 * Sized record holding the pixel scale, ascent and line height, parsing each face, bold and italic
 * combination's font data only once. Render splits the caption into lines, measures them with
 * LineWidth (the sum of Advance, kerning included) and sizes the mask to the widest line times the
 * number of lines. DrawLine then adds each glyph's coverage at its subpixel position. The maps own
 * their records through unique_ptr, so pointers Get hands out stay valid while the object lives.
 */
#include "platform/web/stb_text_raster.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "assets/resources.hpp"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace drownlight {

// ok is false when no font data was found or stbtt_InitFont failed; Get still caches such a face,
// so it is never loaded again.
struct StbTextRaster::Face {
    stbtt_fontinfo info{};
    bool ok = false;
};

// info stays null when the face failed, which Render treats as nothing to draw.
struct StbTextRaster::Sized {
    const stbtt_fontinfo* info = nullptr;
    float scale = 0;
    int ascent = 0;  // pixels above the baseline
    int height = 0;  // a line's height
    bool underline = false;
};

StbTextRaster::StbTextRaster() = default;
StbTextRaster::~StbTextRaster() = default;

// Example: 12 points at scale 2 gives lround(12 * 96 / 72 * 2) = 32 pixels. Underline is part of
// the key, so fonts differing only in underline share a Face but not a Sized.
StbTextRaster::Sized* StbTextRaster::Get(const Font& font, int scale) {
    // The desktop's size: points at 96 pixels an inch, times the scale, as the em height.
    const int px = std::max(1, static_cast<int>(std::lround(font.points * 96.0 / 72.0 * scale)));
    const auto key =
        std::make_tuple(static_cast<int>(font.face), font.bold, font.italic, font.underline, px);
    if (auto found = sized_.find(key); found != sized_.end()) return found->second.get();

    const auto faceKey = std::make_tuple(static_cast<int>(font.face), font.bold, font.italic);
    auto& face = faces_[faceKey];
    if (!face) {
        face = std::make_unique<Face>();
        std::span<const std::uint8_t> file = FontResource(font.face, font.bold, font.italic);
        // A face with no bold or italic file falls back to its regular file.
        if (file.empty()) file = FontResource(font.face, false, false);
        face->ok = !file.empty() && stbtt_InitFont(&face->info, file.data(),
                                                   stbtt_GetFontOffsetForIndex(file.data(), 0));
    }
    auto sized = std::make_unique<Sized>();
    if (face->ok) {
        sized->info = &face->info;
        sized->scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(px));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
        // Ascent is rounded up and the negative descent rounded down, so the height covers both;
        // scaled 25.3 and -6.2 give ascent 26 and height 26 + 7 = 33. The line gap is ignored.
        sized->ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * sized->scale));
        sized->height = sized->ascent -
                        static_cast<int>(std::floor(static_cast<float>(descent) * sized->scale));
        sized->underline = font.underline;
    }
    return sized_.emplace(key, std::move(sized)).first->second.get();
}

float StbTextRaster::Advance(const Sized& s, const std::string& line, std::size_t i) const {
    // From letter i to the next: its advance and the kerning of the pair.
    const int c = static_cast<unsigned char>(line[i]);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(s.info, c, &advance, &bearing);
    float x = static_cast<float>(advance) * s.scale;
    if (i + 1 < line.size())
        x += s.scale * static_cast<float>(stbtt_GetCodepointKernAdvance(
                           s.info, c, static_cast<unsigned char>(line[i + 1])));
    return x;
}

int StbTextRaster::LineWidth(const Sized& s, const std::string& line) const {
    float x = 0;
    for (std::size_t i = 0; i < line.size(); ++i) x += Advance(s, line, i);
    // Rounded up so the last glyph's fractional advance fits inside the mask.
    return static_cast<int>(std::ceil(x));
}

void StbTextRaster::DrawLine(const Sized& s, const std::string& line, int left, int baseline,
                             TextMask& mask) const {
    float x = static_cast<float>(left);
    std::vector<std::uint8_t> glyph;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const int c = static_cast<unsigned char>(line[i]);
        // The pen's fractional part goes to stb as a subpixel shift, and the bitmap lands at
        // floor(x) + x0, so glyphs keep their fractional spacing.
        const float shift = x - std::floor(x);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(s.info, c, s.scale, s.scale, shift, 0, &x0, &y0, &x1,
                                            &y1);
        const int w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0) {
            glyph.assign(static_cast<std::size_t>(w) * h, 0);
            stbtt_MakeCodepointBitmapSubpixel(s.info, glyph.data(), w, h, w, s.scale, s.scale,
                                              shift, 0, c);
            const int gx = static_cast<int>(std::floor(x)) + x0, gy = baseline + y0;
            for (int row = 0; row < h; ++row) {
                const int y = gy + row;
                // Rows and columns outside the mask are clipped one pixel at a time.
                if (y < 0 || y >= mask.height) continue;
                for (int col = 0; col < w; ++col) {
                    const int px = gx + col;
                    if (px < 0 || px >= mask.width) continue;
                    std::uint8_t& out =
                        mask.coverage[static_cast<std::size_t>(y) * mask.width + px];
                    // Coverage adds up where glyphs overlap and is capped at 255.
                    out = static_cast<std::uint8_t>(
                        std::min(255, out + glyph[static_cast<std::size_t>(row) * w + col]));
                }
            }
        }
        x += Advance(s, line, i);
    }
    if (s.underline) {
        // Under the baseline by a tenth of the line, a fifteenth of it thick.
        const int thickness = std::max(1, s.height / 15);
        // Clamped so the bar stays inside the mask; with height 33 it is 2 thick and sits 3 below
        // the baseline.
        const int top = std::min(baseline + std::max(1, s.height / 10), mask.height - thickness);
        // The bar runs from left to the pen's end after the last glyph.
        const int right = std::min(static_cast<int>(std::ceil(x)), mask.width);
        for (int y = std::max(top, 0); y < top + thickness && y < mask.height; ++y)
            for (int px = std::max(left, 0); px < right; ++px)
                mask.coverage[static_cast<std::size_t>(y) * mask.width + px] = 255;
    }
}

TextMask StbTextRaster::Render(const std::string& caption, const Font& font, int scale,
                               int wrapWidth, Align align) {
    TextMask mask;
    const Sized* s = Get(font, scale);
    // A failed font or an empty caption gives a 0 by 0 mask.
    if (!s || !s->info || caption.empty()) return mask;

    // The lines: the caption's own line breaks, then words wrapped to the width.
    std::vector<std::string> lines;
    // Without a wrap width the caption stays one line and its newlines are not split.
    if (wrapWidth <= 0) {
        lines.push_back(caption);
    } else {
        std::size_t start = 0;
        // The <= makes a trailing newline yield a final empty line; after the last paragraph,
        // start passes the size and the loop ends.
        while (start <= caption.size()) {
            std::size_t end = caption.find('\n', start);
            if (end == std::string::npos) end = caption.size();
            std::string paragraph = caption.substr(start, end - start);
            if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
            std::string line;
            std::size_t at = 0;
            // Consecutive spaces give empty words, joined with a single space. A word wider than
            // the limit stands alone, because a break happens only when line already holds
            // something.
            while (at <= paragraph.size()) {
                std::size_t space = paragraph.find(' ', at);
                if (space == std::string::npos) space = paragraph.size();
                const std::string word = paragraph.substr(at, space - at);
                const std::string longer = line.empty() ? word : line + " " + word;
                if (!line.empty() && LineWidth(*s, longer) > wrapWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = longer;
                }
                at = space + 1;
            }
            lines.push_back(line);
            start = end + 1;
        }
    }

    std::vector<int> widths;
    for (const std::string& line : lines) widths.push_back(LineWidth(*s, line));
    // lines always holds at least one entry here, so max_element has an element to return; the
    // width is at least 1 even when every line is empty.
    mask.width = std::max(1, *std::max_element(widths.begin(), widths.end()));
    mask.height = s->height * static_cast<int>(lines.size());
    mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int left = 0;
        if (align == Align::Center) left = (mask.width - widths[i]) / 2;
        if (align == Align::Right) left = mask.width - widths[i];
        // Each baseline is its line's top plus the ascent.
        DrawLine(*s, lines[i], left, static_cast<int>(i) * s->height + s->ascent, mask);
    }
    return mask;
}

}  // namespace drownlight
