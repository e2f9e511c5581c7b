/*
 * Implements the painting tools: a SplitMix64 generator, hashed value noise and its octave sum,
 * colour helpers, and a canvas that stores one unclamped double Rgb per pixel, row by row from the
 * top. Disc, Ellipse, Stroke and Polygon each work out a coverage for every pixel in a bounding
 * box and hand it to Blend, which drops pixels off the canvas. Add and ShadeRows change pixels
 * with no clamping, so values may leave 0 to 1. ToRgb8 is where values are clamped and rounded to
 * bytes.
 */
#include "assets/gen/canvas.hpp"

#include <algorithm>
#include <cmath>

namespace drownlight::gen {

std::uint64_t Rng::Next() {
    // The state steps by a fixed odd constant on every call, and the result is a mix of the new
    // state, so one seed always gives one sequence.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::Uniform() {
    // The top 53 bits times 2^-53 fill a double's mantissa exactly, so the largest result is (2^53
    // - 1) / 2^53, just below 1.
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

double Rng::Range(double low, double high) {
    return low + (high - low) * Uniform();
}

int Rng::Below(int n) {
    // Truncation toward zero; for positive n the result runs from 0 to n - 1 because Uniform stays
    // below 1.
    return static_cast<int>(Uniform() * n);
}

namespace {

double LatticeValue(int x, int y, std::uint32_t seed) {
    // Unsigned multiplication wraps modulo 2^32, and negative lattice coordinates convert modulo
    // 2^32 as well.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits over 2^24 - 1 give a value from 0 to 1 inclusive.
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

double Smooth(double t) {
    // Smoothstep has a slope of 0 at both ends, so cells join without creases; for example, t =
    // 0.25 gives 0.15625.
    return t * t * (3 - 2 * t);
}

}  // namespace

double Noise(double x, double y, std::uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = Smooth(x - fx), ty = Smooth(y - fy);
    const double a = LatticeValue(ix, iy, seed), b = LatticeValue(ix + 1, iy, seed);
    const double c = LatticeValue(ix, iy + 1, seed), d = LatticeValue(ix + 1, iy + 1, seed);
    // Bilinear: blend each lattice row by tx, then blend the two rows by ty.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double Fractal(double x, double y, int octaves, std::uint32_t seed) {
    double sum = 0, weight = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Octave i uses seed + 101 * i. Each octave samples coordinates 2.03 times finer at half
        // the weight. With three octaves the weights are 0.5, 0.25 and 0.125, and dividing by
        // their total of 0.875 keeps the result in Noise's range.
        sum += weight * Noise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
        total += weight;
        x *= 2.03;
        y *= 2.03;
        weight *= 0.5;
    }
    return sum / total;
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}

Rgb FromHex(std::uint32_t hex) {
    // For example, 0x336699 gives r = 51 / 255 = 0.2.
    return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

Rgb Canvas::Get(int x, int y) const {
    // Reads outside the canvas return the nearest edge pixel, while Set, Blend and Add ignore
    // writes outside it.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Canvas::Set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Canvas::Blend(int x, int y, Rgb c, double alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    Rgb& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    p = Mix(p, c, std::min(alpha, 1.0));
}

void Canvas::Add(int x, int y, Rgb c, double amount) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Rgb& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    // No clamp is applied here, so repeated adds can go above 1 until ToRgb8.
    p = {p.r + c.r * amount, p.g + c.g * amount, p.b + c.b * amount};
}

void Canvas::Disc(double cx, double cy, double radius, Rgb c, double alpha) {
    Ellipse(cx, cy, radius, radius, c, alpha);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, Rgb c, double alpha) {
    // The box reaches one pixel past the radii so the soft edge fits inside it.
    const int x0 = static_cast<int>(std::floor(cx - rx - 1)),
              x1 = static_cast<int>(std::ceil(cx + rx + 1));
    const int y0 = static_cast<int>(std::floor(cy - ry - 1)),
              y1 = static_cast<int>(std::ceil(cy + ry + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            // The normalised distance minus 1, scaled by the smaller radius, roughly gives pixels
            // beyond the edge. With rx = ry = 4 and a centre 4.2 away, d = 0.2 and the coverage is
            // 0.3.
            const double d = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
            Blend(x, y, c, alpha * std::clamp(0.5 - d, 0.0, 1.0));
        }
    }
}

void Canvas::Stroke(double x0, double y0, double x1, double y1, double w0, double w1, Rgb c,
                    double alpha) {
    const double pad = std::max(w0, w1) / 2 + 1;
    const int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - pad));
    const int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + pad));
    const int by0 = static_cast<int>(std::floor(std::min(y0, y1) - pad));
    const int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + pad));
    const double dx = x1 - x0, dy = y1 - y0;
    // The floor stops a division by zero when the endpoints coincide; t is then 0 and a round dot
    // is drawn.
    const double length2 = std::max(dx * dx + dy * dy, 1e-9);
    for (int y = std::max(by0, 0); y <= std::min(by1, height_ - 1); ++y) {
        for (int x = std::max(bx0, 0); x <= std::min(bx1, width_ - 1); ++x) {
            const double px = x + 0.5 - x0, py = y + 0.5 - y0;
            // Clamping the projection to the segment gives round caps at both ends.
            const double t = std::clamp((px * dx + py * dy) / length2, 0.0, 1.0);
            const double ex = px - t * dx, ey = py - t * dy;
            const double d = std::sqrt(ex * ex + ey * ey) - (w0 + (w1 - w0) * t) / 2;
            Blend(x, y, c, alpha * std::clamp(0.5 - d, 0.0, 1.0));
        }
    }
}

void Canvas::Polygon(const std::vector<double>& xy, Rgb c, double alpha) {
    const std::size_t n = xy.size() / 2;
    if (n < 3) return;
    double minY = xy[1], maxY = xy[1], minX = xy[0], maxX = xy[0];
    for (std::size_t i = 0; i < n; ++i) {
        minX = std::min(minX, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    const auto inside = [&](double px, double py) {
        bool in = false;
        // The condition leaves out horizontal edges, so yj - yi is never zero when the crossing is
        // computed.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
    for (int y = std::max(static_cast<int>(minY) - 1, 0);
         y <= std::min(static_cast<int>(maxY) + 1, height_ - 1); ++y) {
        for (int x = std::max(static_cast<int>(minX) - 1, 0);
             x <= std::min(static_cast<int>(maxX) + 1, width_ - 1); ++x) {
            // Four subsamples give coverage in quarters; for example, three hits blend at 0.75
            // alpha.
            int hits = 0;
            for (const double sy : {0.25, 0.75}) {
                for (const double sx : {0.25, 0.75}) hits += inside(x + sx, y + sy) ? 1 : 0;
            }
            Blend(x, y, c, alpha * hits / 4.0);
        }
    }
}

void Canvas::ShadeRows(int y0, int y1, double k0, double k1) {
    for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y) {
        // Rows are clipped to the canvas, but the factor still uses the unclipped y0 and y1. With
        // y0 = 10, y1 = 20, k0 = 1 and k1 = 0.5, row 15 gets 0.75.
        const double k = y1 == y0 ? k0 : k0 + (k1 - k0) * (y - y0) / double(y1 - y0);
        for (int x = 0; x < width_; ++x) {
            Rgb& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
            p = Scale(p, k);
        }
    }
}

std::vector<std::uint8_t> Canvas::ToRgb8() const {
    std::vector<std::uint8_t> out;
    out.reserve(pixels_.size() * 3);
    const auto byte = [](double v) {
        // Rounding to nearest: 0.5 * 255 = 127.5 becomes 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    for (const Rgb& p : pixels_) {
        out.push_back(byte(p.r));
        out.push_back(byte(p.g));
        out.push_back(byte(p.b));
    }
    return out;
}

}  // namespace drownlight::gen
