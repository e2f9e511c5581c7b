// The five level backgrounds, painted by code with a fixed-seed random source. All are dark
// enough for the white mines, the yellow sub and the light heads-up labels; the label rows along
// the top and bottom edges are held darker still (KeepLabelsReadable).
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "assets/gen/canvas.hpp"
#include "assets/gen/generate.hpp"

namespace drownlight::gen {

namespace {

constexpr int kWidth = 500, kHeight = 375;
constexpr double kPi = std::numbers::pi;

// Relative luminance of an sRGB colour.
double Luminance(Rgb c) {
    const auto linear = [](double v) {
        v = std::clamp(v, 0.0, 1.0);
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// Fills what `inside` says is inside the box, sampled 2 x 2 a pixel, coloured by `colour`.
void Fill(Canvas& c, int x0, int y0, int x1, int y1,
          const std::function<bool(double, double)>& inside,
          const std::function<Rgb(int, int)>& colour, double alpha = 1) {
    for (int y = std::max(y0, 0); y <= std::min(y1, kHeight - 1); ++y) {
        for (int x = std::max(x0, 0); x <= std::min(x1, kWidth - 1); ++x) {
            int hits = 0;
            for (const double sy : {0.25, 0.75}) {
                for (const double sx : {0.25, 0.75}) hits += inside(x + sx, y + sy) ? 1 : 0;
            }
            if (hits > 0) c.Blend(x, y, colour(x, y), alpha * hits / 4.0);
        }
    }
}

bool InsidePolygon(const std::vector<double>& xy, double px, double py) {
    bool in = false;
    const std::size_t n = xy.size() / 2;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// Water from `top` to `bottom` with slow clouds of murk and a shimmer of caustics.
void Water(Canvas& c, Rgb top, Rgb bottom, std::uint32_t seed, double caustics) {
    for (int y = 0; y < kHeight; ++y) {
        const double depth = double(y) / kHeight;
        for (int x = 0; x < kWidth; ++x) {
            const double murk = Fractal(x / 90.0, y / 60.0, 4, seed);
            const double ripple = Noise(x / 14.0 + 3 * murk, y / 9.0, seed + 5);
            Rgb w = Scale(Mix(top, bottom, depth), 0.75 + 0.5 * murk);
            w = Mix(w, FromHex(0x7ac8e8),
                    caustics * std::pow(ripple, 4) * std::max(0.0, 1 - 1.6 * depth));
            c.Set(x, y, w);
        }
    }
}

// Shafts of light fanning down from a point above the surface.
void Sunbeams(Canvas& c, double originX, double strength, std::uint32_t seed) {
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double angle = std::atan2(x - originX, y + 220.0);
            const double beam = std::pow(Noise(angle * 22, 0.5, seed), 3);
            const double fade = std::exp(-y / 190.0);
            c.Add(x, y, FromHex(0x9ad8f0), strength * beam * fade);
        }
    }
}

// Fine particles drifting in the water, some drawn out into short streaks.
void Specks(Canvas& c, int count, std::uint32_t seed, double brightness) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double x = rng.Range(0, kWidth), y = rng.Range(0, kHeight);
        const double alpha = brightness * rng.Range(0.25, 1.0);
        const Rgb colour = Mix(FromHex(0x8fb4d4), FromHex(0xd8e8f0), rng.Uniform());
        if (rng.Uniform() < 0.25) {
            const double length = rng.Range(2, 5);
            c.Stroke(x, y, x + length, y + length * 0.35, 0.8, 0.4, colour, alpha * 0.7);
        } else {
            c.Disc(x, y, rng.Range(0.4, 1.1), colour, alpha);
        }
    }
}

// Small fish seen from the side: a body and a tail, in silhouette.
void Fish(Canvas& c, double x, double y, double size, bool facingLeft, Rgb colour, double alpha) {
    const double d = facingLeft ? -1 : 1;
    c.Ellipse(x, y, size, size * 0.38, colour, alpha);
    c.Polygon({x - d * size * 0.8, y, x - d * size * 1.6, y - size * 0.45, x - d * size * 1.6,
               y + size * 0.45},
              colour, alpha);
}

// A branching growth from (x, y): each branch splits in `children`, `depth` times. Calls
// `tip` at the ends and returns every branch's end point by depth for the fans' nets.
struct Growth {
    double spread, shrink, thickness, jitter;
    int children;
};
void Grow(Canvas& c, Rng& rng, double x, double y, double angle, double length, int depth,
          const Growth& g, Rgb colour, double alpha, std::vector<std::vector<double>>* nodes,
          const std::function<void(double, double)>& tip) {
    const double ex = x + std::sin(angle) * length, ey = y - std::cos(angle) * length;
    const double w = g.thickness * std::pow(0.72, 6 - depth);
    c.Stroke(x, y, ex, ey, std::max(w, 0.6), std::max(w * 0.75, 0.5), colour, alpha);
    if (nodes && depth < static_cast<int>(nodes->size())) {
        (*nodes)[depth].push_back(ex);
        (*nodes)[depth].push_back(ey);
    }
    if (depth == 0) {
        tip(ex, ey);
        return;
    }
    for (int i = 0; i < g.children; ++i) {
        const double side = g.children == 1 ? 0 : (double(i) / (g.children - 1) - 0.5) * 2;
        const double a = angle + side * g.spread + rng.Range(-g.jitter, g.jitter);
        Grow(c, rng, ex, ey, a, length * g.shrink * rng.Range(0.8, 1.1), depth - 1, g,
             Scale(colour, 1.04), alpha, nodes, tip);
    }
}

// Where a label lies on a background, and how bright the picture may be there.
struct DarkBox {
    int picture;
    int left, top, right, bottom;  // pixels, inclusive
    double cap;                    // greatest luminance inside the box
};

// Two backgrounds are also parts of the title screen: bitmap 14 behind everything and bitmap 12
// as the wreck along the bottom. "Exit" in grey and "INSERT COIN" in red lie on bitmap 14, the
// last row of "INSERT COIN"'s box on the wreck's top edge. Red and mid grey are dim colours: for
// a contrast of 4.5 to 1 the picture behind them must be almost black.
constexpr DarkBox kTitleCaptions[] = {
    {14, 366, 294, 394, 314, 0.004},  // "Exit", under the exit button
    {14, 153, 308, 261, 328, 0.004},  // "INSERT COIN" and its pink edge
    {12, 0, 0, 499, 1, 0.004},        // the wreck's top edge, shaded along its whole width
};

// The cap at a pixel for a box: its own inside, rising with the distance outside it, so the
// shade fades into the picture over some twenty pixels.
double BoxCap(const DarkBox& b, int x, int y) {
    const int dx = std::max({b.left - x, x - b.right, 0});
    const int dy = std::max({b.top - y, y - b.bottom, 0});
    const double d = std::max(dx, dy);
    return b.cap + 0.0004 * d * d;
}

// Holds the label rows dark: the light captions along the top edge and the pink, cyan and
// yellow ones along the bottom keep a contrast of better than 4.5 to 1 against the picture;
// so do the title screen's captions.
void KeepLabelsReadable(Canvas& c, int number) {
    for (int y = 0; y < kHeight; ++y) {
        // Greatest luminance allowed on this row, easing back to none away from the labels.
        const double top = y < 34 ? 0.055 : 0.055 + (y - 34) * 0.005;
        const double bottom = y >= 354 ? 0.04 : 0.04 + (354 - y) * 0.005;
        const double rowCap = std::min(top, bottom);
        for (int x = 0; x < kWidth; ++x) {
            double cap = rowCap;
            for (const DarkBox& b : kTitleCaptions) {
                if (b.picture == number) cap = std::min(cap, BoxCap(b, x, y));
            }
            if (cap >= 1) continue;
            // A soft knee: the darker half passes unchanged, brighter light is squeezed under
            // the cap, so ripples and beams keep some of their shape.
            const double knee = cap / 2;
            const Rgb p = c.Get(x, y);
            const double l = Luminance(p);
            if (l <= knee) continue;
            const double squeezed = knee + (cap - knee) * std::tanh((l - knee) / (cap - knee));
            c.Set(x, y, Scale(p, std::pow(squeezed / l, 1 / 2.2)));
        }
    }
}

void OpenWater(Canvas& c) {
    Water(c, FromHex(0x0b2658), FromHex(0x020817), 11, 0.05);
    Sunbeams(c, 180, 0.05, 111);
    // A far school of fish, barely there.
    Rng rng(1111);
    for (int i = 0; i < 26; ++i) {
        Fish(c, 330 + rng.Range(-60, 60) + i * 2, 150 + rng.Range(-25, 25), rng.Range(2, 3.2), true,
             FromHex(0x10305a), 0.6);
    }
    // Two jellyfish drifting far off: pale bells trailing threads.
    const double jellies[][3] = {{92, 118, 9}, {402, 262, 6}};
    for (const auto& j : jellies) {
        const double x = j[0], y = j[1], r = j[2];
        for (int k = 0; k < 5; ++k) {
            const double tx = x - r * 0.6 + k * r * 0.3;
            double px = tx, py = y;
            for (int step = 0; step < 8; ++step) {
                const double nx = tx + std::sin(step * 0.8 + k) * 1.5, ny = py + r * 0.45;
                c.Stroke(px, py, nx, ny, 0.7, 0.6, FromHex(0x9a8ac8), 0.16 - step * 0.015);
                px = nx;
                py = ny;
            }
        }
        Fill(
            c, static_cast<int>(x - r - 1), static_cast<int>(y - r - 1),
            static_cast<int>(x + r + 1), static_cast<int>(y + 1),
            [&](double px, double py) {
                const double dx = (px - x) / r, dy = (py - y) / (r * 0.8);
                return py <= y + 0.5 && dx * dx + dy * dy <= 1;
            },
            [&](int, int py) {
                return Mix(FromHex(0xb8a8e8), FromHex(0x6a7ab8), (py - y + r) / r);
            },
            0.28);
    }
    // Soft, out-of-focus motes close to the eye.
    for (int i = 0; i < 28; ++i) {
        c.Disc(rng.Range(0, 500), rng.Range(40, 350), rng.Range(2, 5), FromHex(0x6a9ac8),
               rng.Range(0.05, 0.12));
    }
    Specks(c, 650, 11, 0.45);
}

void Wreck(Canvas& c) {
    Water(c, FromHex(0x0d2c5c), FromHex(0x061a40), 12, 0.08);
    Sunbeams(c, 320, 0.08, 121);
    // The far seabed, a hazy ridge behind the wreck.
    for (int x = 0; x < kWidth; ++x) {
        const double ridge = 255 + 25 * Fractal(x / 80.0, 2.5, 3, 122);
        for (int y = static_cast<int>(ridge); y < kHeight; ++y) {
            c.Blend(x, y, FromHex(0x0f2a50), 0.7);
        }
    }
    // The hull, heeled over a little and sunk into the sand; bow up on the right.
    const double tilt = -0.07;
    const auto place = [&](double lx, double ly) {
        return std::pair{250 + lx * std::cos(tilt) - ly * std::sin(tilt),
                         262 + lx * std::sin(tilt) + ly * std::cos(tilt)};
    };
    std::vector<double> hull, cabin;
    const double hullOutline[] = {-170, -22, -150, -26, 60,  -30, 150,  -40, 178,  -46,
                                  165,  0,   120,  40,  -60, 48,  -150, 40,  -168, 10};
    for (int i = 0; i < 20; i += 2) {
        const auto [px, py] = place(hullOutline[i], hullOutline[i + 1]);
        hull.push_back(px);
        hull.push_back(py);
    }
    const double cabinOutline[] = {-110, -23, -105, -62, -40, -64, -30, -27};
    for (int i = 0; i < 8; i += 2) {
        const auto [px, py] = place(cabinOutline[i], cabinOutline[i + 1]);
        cabin.push_back(px);
        cabin.push_back(py);
    }
    const auto rust = [&](int x, int y) {
        const double n = Fractal(x / 18.0, y / 12.0, 4, 123);
        const double streak = Noise(x / 3.0, y / 40.0, 124);
        Rgb metal = Mix(FromHex(0x2c3036), FromHex(0x5a3422), std::clamp(n * 1.6 - 0.4, 0.0, 1.0));
        metal = Scale(metal, 0.75 + 0.35 * streak);
        return Mix(metal, FromHex(0x0a1a34), std::clamp((y - 240) / 80.0, 0.0, 0.6));
    };
    // The mast, snapped and leaning.
    {
        const auto [mx, my] = place(-10, -28);
        c.Stroke(mx, my, mx + 58, my - 92, 5, 3, FromHex(0x2a2624), 1);
        c.Stroke(mx + 40, my - 64, mx + 70, my - 52, 2, 1.5, FromHex(0x2a2624), 1);
    }
    Fill(
        c, 60, 150, 440, 330, [&](double x, double y) { return InsidePolygon(cabin, x, y); },
        [&](int x, int y) { return Scale(rust(x, y), 0.85); });
    Fill(
        c, 60, 180, 440, 330, [&](double x, double y) { return InsidePolygon(hull, x, y); }, rust);
    // Cabin windows, portholes and the rail along the deck.
    for (int i = 0; i < 3; ++i) {
        const auto [wx, wy] = place(-98 + i * 22, -48);
        c.Polygon({wx, wy, wx + 12, wy, wx + 12, wy + 9, wx, wy + 9}, FromHex(0x050a14), 0.9);
    }
    for (int i = 0; i < 8; ++i) {
        const auto [px, py] = place(-130 + i * 34, -6 - i * 0.8);
        c.Disc(px, py, 4.2, FromHex(0x6a5a48), 0.9);
        c.Disc(px, py, 2.8, FromHex(0x04080f), 1);
    }
    for (int i = 0; i <= 24; ++i) {
        const auto [rx, ry] = place(-150 + i * 13, -26 - std::max(0, i - 16) * 2.2);
        c.Stroke(rx, ry, rx, ry - 7, 1, 1, FromHex(0x3a3a3e), 0.8);
    }
    {
        const auto [ax, ay] = place(-150, -33);
        const auto [bx, by] = place(162, -51);
        c.Stroke(ax, ay, bx, by, 1.2, 1.2, FromHex(0x3a3a3e), 0.8);
    }
    // A torn hole near the stern, its plates bent outwards.
    {
        const auto [hx, hy] = place(-70, 10);
        const std::vector<double> hole = {
            hx - 16, hy - 10, hx - 6,  hy - 7,  hx + 4, hy - 16, hx + 9,  hy - 8,  hx + 20, hy - 4,
            hx + 13, hy + 3,  hx + 10, hy + 14, hx - 2, hy + 9,  hx - 12, hy + 12, hx - 20, hy};
        std::vector<double> rim = hole;
        for (std::size_t i = 0; i < rim.size(); i += 2) {
            rim[i] = hx + (rim[i] - hx) * 1.18;
            rim[i + 1] = hy + (rim[i + 1] - hy) * 1.18;
        }
        c.Polygon(rim, FromHex(0x6a4430), 0.8);
        c.Polygon(hole, FromHex(0x03060c), 0.95);
    }
    // Light catching the deck edge, and weed and barnacles grown over the plates.
    {
        const auto [ax, ay] = place(-168, -23);
        const auto [mx, my] = place(60, -29);
        const auto [bx, by] = place(176, -45);
        c.Stroke(ax, ay, mx, my, 1.5, 1.5, FromHex(0x9a7a5a), 0.55);
        c.Stroke(mx, my, bx, by, 1.5, 1.5, FromHex(0x9a7a5a), 0.55);
    }
    Rng weed(129);
    for (int i = 0; i < 60; ++i) {
        const auto [px, py] = place(weed.Range(-160, 160), weed.Range(-20, 38));
        if (!InsidePolygon(hull, px, py)) continue;
        c.Disc(px, py, weed.Range(0.8, 1.8), FromHex(0x8a8070), 0.5);
    }
    for (int i = 0; i < 16; ++i) {
        const auto [px, py] = place(weed.Range(-150, 150), weed.Range(-30, -24));
        double x = px, y = py;
        const double length = weed.Range(8, 22), phase = weed.Range(0, 6);
        for (int k = 0; k < 6; ++k) {
            const double nx = x + std::sin(phase + k * 0.9) * 1.6, ny = y - length / 6;
            c.Stroke(x, y, nx, ny, 1.6, 1.2, FromHex(0x1f4a32), 0.85);
            x = nx;
            y = ny;
        }
    }
    // The sand: blue, rippled, heaped against the hull.
    for (int x = 0; x < kWidth; ++x) {
        const double heap = 16 * std::exp(-std::pow((x - 250) / 150.0, 2));
        const double surface = 298 - heap + 8 * Fractal(x / 50.0, 0.3, 3, 125);
        for (int y = static_cast<int>(surface); y < kHeight; ++y) {
            const double ripple =
                std::sin((x + 14 * Noise(x / 40.0, y / 20.0, 126)) / 5.5 + y * 0.9);
            const double grain = Noise(x * 0.7, y * 0.7, 127);
            Rgb sand = Mix(FromHex(0x3a5a8a), FromHex(0x1a2c4c), (y - surface) / 80.0);
            sand = Scale(sand, 0.85 + 0.1 * ripple + 0.15 * grain);
            c.Blend(x, y, sand, std::clamp(y - surface, 0.0, 1.0));
        }
    }
    Rng rng(128);
    // Shells and stones on the sand, and kelp swaying up from it.
    for (int i = 0; i < 30; ++i) {
        const double x = rng.Range(0, 500), y = rng.Range(318, 372), r = rng.Range(1.5, 4);
        c.Ellipse(x, y, r, r * 0.6, Scale(FromHex(0x5a6a8a), rng.Range(0.5, 1.0)), 0.9);
    }
    for (int i = 0; i < 9; ++i) {
        double x = i < 5 ? rng.Range(5, 70) : rng.Range(430, 495), y = rng.Range(300, 330);
        const double length = rng.Range(40, 90), phase = rng.Range(0, 6);
        for (int k = 0; k < 12; ++k) {
            const double nx = x + std::sin(phase + k * 0.6) * 2.2, ny = y - length / 12;
            c.Stroke(x, y, nx, ny, 3.0 - k * 0.15, 2.8 - k * 0.15, FromHex(0x1c4030), 0.9);
            x = nx;
            y = ny;
        }
    }
    for (int i = 0; i < 7; ++i) {
        Fish(c, rng.Range(40, 460), rng.Range(60, 200), rng.Range(3, 6), rng.Uniform() < 0.5,
             FromHex(0x0a1c38), 0.8);
    }
    Specks(c, 320, 12, 0.35);
}

void Reef(Canvas& c) {
    Water(c, FromHex(0x07183a), FromHex(0x02060f), 13, 0.04);
    Sunbeams(c, 120, 0.04, 131);
    Rng rng(132);
    // Sea fans rising from behind the reef: a short stalk, then fine branches spread flat in a
    // fan and joined by a net of threads.
    struct Fan {
        double x, base, height, lean;
        std::uint32_t colour;
    };
    const Fan fans[] = {{62, 272, 110, -0.15, 0x9a2c48},
                        {160, 258, 145, 0.05, 0x7a3a9a},
                        {268, 266, 125, -0.05, 0xb0582c},
                        {365, 252, 160, 0.1, 0x96304e},
                        {452, 270, 105, 0.15, 0x6a3c8c}};
    for (const Fan& f : fans) {
        const Rgb colour = Scale(FromHex(f.colour), 0.85);
        const double stalkTop = f.base - 10;
        c.Stroke(f.x, f.base + 6, f.x, stalkTop, 4.5, 3.5, Scale(colour, 0.75), 1);
        // Ribs radiating from the stalk, each a gently curving line with twigs.
        constexpr int kRibs = 11, kSteps = 10;
        double ribs[kRibs][kSteps + 1][2];
        for (int i = 0; i < kRibs; ++i) {
            const double a = f.lean + (-1.0 + 2.0 * i / (kRibs - 1));
            const double length = f.height * (0.72 + 0.28 * std::cos(a)) * rng.Range(0.85, 1.0);
            const double curve = rng.Range(-0.25, 0.25);
            for (int k = 0; k <= kSteps; ++k) {
                const double t = double(k) / kSteps;
                const double heading = a + curve * t + 0.12 * std::sin(t * 7 + i * 1.7);
                ribs[i][k][0] = f.x + std::sin(heading) * length * t;
                ribs[i][k][1] = stalkTop - std::cos(heading) * length * t;
            }
            for (int k = 0; k < kSteps; ++k) {
                const double w = 2.0 - 1.4 * k / kSteps;
                c.Stroke(ribs[i][k][0], ribs[i][k][1], ribs[i][k + 1][0], ribs[i][k + 1][1], w,
                         w - 0.19, colour, 0.95);
                if (k > 2 && rng.Uniform() < 0.5) {
                    const double side = rng.Uniform() < 0.5 ? -0.5 : 0.5;
                    const double tw = length * 0.08;
                    c.Stroke(ribs[i][k][0], ribs[i][k][1], ribs[i][k][0] + std::sin(a + side) * tw,
                             ribs[i][k][1] - std::cos(a + side) * tw, 1, 0.6, colour, 0.8);
                }
            }
        }
        // The net: threads across neighbouring ribs at every step.
        for (int i = 0; i + 1 < kRibs; ++i) {
            for (int k = 2; k < kSteps; ++k) {
                if (rng.Uniform() < 0.8) {
                    c.Stroke(ribs[i][k][0], ribs[i][k][1], ribs[i + 1][k][0], ribs[i + 1][k][1],
                             0.6, 0.6, colour, 0.4);
                }
                if (rng.Uniform() < 0.5) {
                    c.Stroke(ribs[i][k][0], ribs[i][k][1], ribs[i + 1][k + 1][0],
                             ribs[i + 1][k + 1][1], 0.5, 0.5, colour, 0.3);
                }
            }
        }
    }
    // The reef: a lumpy bank of rock and old coral along the bottom, lit from above.
    const auto bumps = [](double x, double y) { return Fractal(x / 16.0, y / 11.0, 4, 134); };
    const Rgb kinds[] = {FromHex(0x5a2a3a), FromHex(0x6a4428), FromHex(0x34483c),
                         FromHex(0x4a3a52)};
    for (int x = 0; x < kWidth; ++x) {
        const double top = 268 + 28 * Fractal(x / 60.0, 1.5, 4, 133) - 18 * std::sin(x / 90.0);
        for (int y = static_cast<int>(top); y < kHeight; ++y) {
            const double slope = bumps(x, y - 1.5) - bumps(x, y + 1.5);
            const double grain = Noise(x / 2.5, y / 2.5, 136);
            const double kind = Fractal(x / 45.0, y / 35.0, 3, 135) * 3.999;
            const int k = static_cast<int>(kind);
            Rgb rock = Mix(kinds[k], kinds[std::min(k + 1, 3)], kind - k);
            rock = Scale(rock, std::clamp(0.75 + 6 * slope + 0.25 * grain, 0.3, 1.6));
            rock = Mix(rock, FromHex(0x02050c), std::clamp((y - top) / 110.0, 0.0, 0.85));
            c.Blend(x, y, rock, std::clamp(y - top, 0.0, 1.0));
        }
    }
    // Brain corals: domes with winding grooves.
    for (int i = 0; i < 12; ++i) {
        const double cx = rng.Range(10, 490), cy = rng.Range(292, 335), r = rng.Range(7, 15);
        const Rgb colour = Mix(FromHex(0x8a6a3a), FromHex(0x8a4a62), rng.Uniform());
        const auto seed = static_cast<std::uint32_t>(200 + i);
        for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y) {
            for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
                const double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / (r * 0.7);
                const double d = dx * dx + dy * dy;
                if (d > 1) continue;
                const double groove = std::sin(Noise(x / 4.0, y / 4.0, seed) * 18);
                const double lit = 0.55 + 0.35 * (-dy) + 0.15 * groove;
                c.Blend(x, y, Scale(colour, std::clamp(lit, 0.2, 1.0) * 0.75),
                        std::clamp((1 - d) * r, 0.0, 1.0));
            }
        }
    }
    // Finger corals and anemones along the crest.
    for (int i = 0; i < 40; ++i) {
        const double x = rng.Range(0, 500);
        const double top = 268 + 28 * Fractal(x / 60.0, 1.5, 4, 133) - 18 * std::sin(x / 90.0);
        const double y = top + rng.Range(2, 14), h = rng.Range(6, 16);
        const Rgb colour = Scale(Mix(FromHex(0xc0704a), FromHex(0x9a5aa8), rng.Uniform()), 0.7);
        for (int k = 0; k < 3; ++k) {
            const double a = rng.Range(-0.5, 0.5);
            const double ex = x + std::sin(a) * h, ey = y - std::cos(a) * h;
            c.Stroke(x, y, ex, ey, 2.4, 1.8, colour, 1);
            c.Disc(ex, ey, 1.3, Scale(colour, 1.3), 1);
        }
    }
    for (int i = 0; i < 6; ++i) {
        Fish(c, rng.Range(40, 460), rng.Range(70, 200), rng.Range(3, 5), rng.Uniform() < 0.5,
             FromHex(0x2a4a6a), 0.6);
    }
    Specks(c, 360, 13, 0.35);
}

void Sponges(Canvas& c) {
    Water(c, FromHex(0x1c5c8c), FromHex(0x04142c), 14, 0.20);
    Sunbeams(c, 260, 0.16, 141);
    // The rippled underside of the surface, held dim where the labels run.
    c.ShadeRows(0, 30, 0.42, 0.5);
    c.ShadeRows(31, 60, 0.5, 1.0);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double r = Noise(x / 11.0, y / 3.0 + Noise(x / 30.0, 0, 142) * 3, 143);
            c.Add(x, y, FromHex(0x8ad0f0), 0.22 * std::pow(r, 2) * (1 - y / 48.0));
        }
    }
    struct Tube {
        double x, height, width, bend;
        std::uint32_t colour;
        double haze;
    };
    const Tube tubes[] = {
        {40, 190, 22, 6, 0x8a5a9a, 0.55},  {120, 250, 26, -8, 0xb07a30, 0.5},
        {300, 230, 24, 10, 0x9a8a3a, 0.5}, {455, 210, 26, -6, 0x8a4a7a, 0.5},
        {80, 300, 34, 12, 0xc0782a, 0.1},  {190, 330, 30, -10, 0x9a3a6a, 0.05},
        {235, 260, 24, 8, 0xc89a38, 0.1},  {380, 310, 36, -12, 0xa86a2a, 0.05},
        {425, 250, 26, 6, 0x7a5aa0, 0.15},
    };
    const Rgb haze = FromHex(0x0c3a66);
    for (const Tube& t : tubes) {
        const double topY = kHeight - t.height;
        const auto centre = [&](double y) {
            const double s = (kHeight - y) / t.height;
            return t.x + t.bend * std::sin(s * kPi * 0.9);
        };
        const auto halfWidth = [&](double y) {
            const double s = (kHeight - y) / t.height;
            return t.width / 2 * (0.85 + 0.3 * s);
        };
        for (int y = static_cast<int>(topY); y < kHeight; ++y) {
            const double cx = centre(y), hw = halfWidth(y);
            for (int x = static_cast<int>(cx - hw - 1); x <= static_cast<int>(cx + hw + 1); ++x) {
                const double u = (x + 0.5 - cx) / hw;
                if (std::abs(u) > 1.05) continue;
                // Lit from the upper left, dark at the edges.
                const double light = 0.35 + 0.65 * std::max(0.0, std::cos((u + 0.35) * 1.3));
                const double pores = Noise(x / 2.2, y / 2.2, 144 + static_cast<std::uint32_t>(t.x));
                Rgb skin = Scale(FromHex(t.colour), light * (0.8 + 0.3 * pores) * 0.8);
                skin = Mix(skin, haze, t.haze);
                skin = Mix(skin, FromHex(0x02060c), std::clamp((y - 300) / 120.0, 0.0, 0.7));
                c.Blend(x, y, skin, std::clamp((1.05 - std::abs(u)) * hw, 0.0, 1.0));
            }
        }
        // The open mouth at the top.
        const double cx = centre(topY), hw = halfWidth(topY);
        c.Ellipse(cx, topY, hw + 1, hw * 0.38 + 1,
                  Mix(Scale(FromHex(t.colour), 0.95), haze, t.haze), 1);
        c.Ellipse(cx, topY + 0.5, hw * 0.78, hw * 0.26, FromHex(0x0a0506), 0.95);
    }
    // A bank of silt and rock close to the eye, in deep shadow, that the sponges rise from
    // behind. On the title screen the captions beside the exit button lie on it.
    for (int x = 0; x < kWidth; ++x) {
        const double top = 284 + 9 * Fractal(x / 45.0, 7.5, 3, 146) - 6 * std::sin(x / 70.0);
        for (int y = static_cast<int>(top); y < kHeight; ++y) {
            const double grain = Fractal(x / 5.0, y / 3.0, 3, 147);
            // A faint rim of light along the crest.
            const double rim = std::exp(-(y - top) / 2.5);
            Rgb rock = Scale(FromHex(0x0a0e14), 0.7 + 0.5 * grain);
            rock = Mix(rock, FromHex(0x1c3446), 0.6 * rim);
            c.Blend(x, y, rock, std::clamp(y - top, 0.0, 1.0));
        }
    }
    // Rocks at the foot.
    Rng rng(145);
    for (int i = 0; i < 18; ++i) {
        const double x = rng.Range(0, 500), r = rng.Range(10, 26);
        c.Ellipse(x, kHeight - rng.Range(0, 10), r, r * 0.6,
                  Scale(FromHex(0x10181e), rng.Range(0.6, 1.0)), 1);
    }
    for (int i = 0; i < 9; ++i) {
        Fish(c, rng.Range(40, 460), rng.Range(60, 170), rng.Range(3, 5), rng.Uniform() < 0.5,
             FromHex(0x0e3050), 0.7);
    }
    Specks(c, 300, 14, 0.35);
}

void Seabed(Canvas& c) {
    Water(c, FromHex(0x0a2442), FromHex(0x06101e), 15, 0.05);
    Sunbeams(c, 150, 0.05, 151);
    // Sand from a far, hazy line to the foreground, its ripples closer together in the distance.
    for (int x = 0; x < kWidth; ++x) {
        const double horizon = 196 + 10 * Fractal(x / 90.0, 4.5, 3, 152);
        for (int y = static_cast<int>(horizon); y < kHeight; ++y) {
            const double near = (y - horizon) / (kHeight - horizon);
            const double ripple =
                std::sin((y + 6 * Noise(x / 30.0, y / 12.0, 153)) * (0.9 - 0.6 * near) * 1.2);
            const double grain = Noise(x * 0.8, y * 0.8, 154);
            Rgb sand = Mix(FromHex(0x161c26), FromHex(0x3a3024), std::min(near * 1.6, 1.0));
            sand = Scale(sand, 0.8 + 0.12 * ripple + 0.18 * grain);
            // The far sand fades into the water.
            c.Blend(x, y, sand, std::min(1.0, 0.15 + 3 * near));
        }
    }
    Rng rng(155);
    // Stones half buried.
    for (int i = 0; i < 22; ++i) {
        const double y = rng.Range(215, 370), near = (y - 200) / 175.0;
        const double x = rng.Range(0, 500), r = rng.Range(3, 9) * (0.5 + near);
        c.Ellipse(x, y, r, r * 0.55, Scale(FromHex(0x2e2a26), rng.Range(0.6, 1)), 1);
        c.Ellipse(x - r * 0.25, y - r * 0.25, r * 0.5, r * 0.2, FromHex(0x5a5246), 0.5);
    }
    // Bushy corals: many short branches, each ending in a bud; the near ones larger.
    struct Bush {
        double x, y, size;
        std::uint32_t colour, tip;
    };
    const Bush bushes[] = {{70, 232, 0.55, 0x4a5a2a, 0x9aa050}, {415, 228, 0.5, 0x6a3a4a, 0xb0708a},
                           {240, 240, 0.6, 0x7a4426, 0xc08040}, {150, 330, 1.0, 0x5a3a5a, 0xb080b0},
                           {345, 345, 1.1, 0x4a5a2a, 0xa0b060}, {470, 322, 0.8, 0x7a4426, 0xc8884a},
                           {20, 352, 0.8, 0x6a3a3a, 0xb86a6a}};
    for (const Bush& b : bushes) {
        // Many stems from one foot, each forking into short twigs that end in polyps.
        const Growth g{0.36, 0.8, 5 * b.size, 0.35, 2};
        const Rgb stem = Scale(FromHex(b.colour), 0.58), tip = Scale(FromHex(b.tip), 0.5);
        const double budSize = 1.5 * b.size;
        constexpr int kStems = 7;
        for (int i = 0; i < kStems; ++i) {
            const double a = -0.9 + 1.8 * i / (kStems - 1) + rng.Range(-0.12, 0.12);
            Grow(c, rng, b.x + a * 4 * b.size, b.y, a, 12 * b.size * (1.2 - 0.3 * std::abs(a)), 6,
                 g, stem, 1, nullptr, [&](double x, double y) {
                     c.Disc(x, y, budSize, tip, 0.9);
                     c.Disc(x - budSize * 0.3, y - budSize * 0.3, budSize * 0.45, Scale(tip, 1.25),
                            0.6);
                 });
        }
    }
    for (int i = 0; i < 5; ++i) {
        Fish(c, rng.Range(40, 460), rng.Range(60, 180), rng.Range(3, 5), rng.Uniform() < 0.5,
             FromHex(0x14304e), 0.7);
    }
    Specks(c, 380, 15, 0.35);
}

}  // namespace

std::vector<std::uint8_t> MakeBackground(int number) {
    Canvas c(kWidth, kHeight);
    using Painter = void (*)(Canvas&);
    constexpr Painter kPainters[] = {OpenWater, Wreck, Reef, Sponges, Seabed};
    kPainters[number - 11](c);
    KeepLabelsReadable(c, number);
    return c.ToRgb8();
}

}  // namespace drownlight::gen
