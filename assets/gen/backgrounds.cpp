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

// Holds the label rows dark: the light captions along the top edge and the pink, cyan and
// yellow ones along the bottom keep a contrast of better than 4.5 to 1 against the picture.
void KeepLabelsReadable(Canvas& c) {
    for (int y = 0; y < kHeight; ++y) {
        // Greatest luminance allowed on this row, easing back to none away from the labels.
        const double top = y < 34 ? 0.055 : 0.055 + (y - 34) * 0.005;
        const double bottom = y >= 354 ? 0.04 : 0.04 + (354 - y) * 0.005;
        const double cap = std::min(top, bottom);
        if (cap >= 1) continue;
        for (int x = 0; x < kWidth; ++x) {
            const Rgb p = c.Get(x, y);
            const double l = Luminance(p);
            if (l > cap) c.Set(x, y, Scale(p, std::pow(cap / l, 1 / 2.2)));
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
    // A torn hole near the stern.
    {
        const auto [hx, hy] = place(-70, 10);
        c.Polygon({hx - 16, hy - 10, hx + 4, hy - 16, hx + 20, hy - 4, hx + 10, hy + 14, hx - 12,
                   hy + 12, hx - 20, hy},
                  FromHex(0x03060c), 0.95);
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
    // Sea fans rising from behind the reef: fine branches spread in a fan, joined by a net.
    struct Fan {
        double x, base, height;
        std::uint32_t colour;
    };
    const Fan fans[] = {{60, 270, 120, 0x9a2c48},
                        {155, 255, 150, 0x7a3a9a},
                        {265, 262, 135, 0xb0582c},
                        {360, 250, 165, 0x96304e},
                        {450, 268, 115, 0x6a3c8c}};
    for (const Fan& f : fans) {
        std::vector<std::vector<double>> nodes(7);
        const Rgb colour = Scale(FromHex(f.colour), 0.85);
        const Growth g{0.42, 0.78, 4.5, 0.12, 2};
        Grow(c, rng, f.x, f.base, rng.Range(-0.1, 0.1), f.height * 0.26, 6, g, colour, 0.95, &nodes,
             [](double, double) {});
        for (const auto& level : nodes) {
            for (std::size_t i = 2; i + 1 < level.size(); i += 2) {
                c.Stroke(level[i - 2], level[i - 1], level[i], level[i + 1], 0.7, 0.7, colour,
                         0.45);
            }
        }
    }
    // The reef: a lumpy bank of rock and coral along the bottom.
    for (int x = 0; x < kWidth; ++x) {
        const double top = 262 + 30 * Fractal(x / 70.0, 1.5, 4, 133) - 20 * std::sin(x / 90.0);
        for (int y = static_cast<int>(top); y < kHeight; ++y) {
            const double n = Fractal(x / 25.0, y / 18.0, 4, 134);
            const double kind = Noise(x / 60.0, y / 50.0, 135);
            Rgb rock = kind < 0.4   ? FromHex(0x5a2a3a)
                       : kind < 0.7 ? FromHex(0x6a4428)
                                    : FromHex(0x34483c);
            rock = Scale(rock, 0.55 + 0.6 * n);
            rock = Mix(rock, FromHex(0x02050c), std::clamp((y - top) / 110.0, 0.0, 0.85));
            c.Blend(x, y, rock, std::clamp(y - top, 0.0, 1.0));
        }
    }
    // Brain corals and knobs on the reef.
    for (int i = 0; i < 14; ++i) {
        const double x = rng.Range(10, 490), y = rng.Range(285, 330), r = rng.Range(6, 14);
        const Rgb colour = Mix(FromHex(0x8a6a3a), FromHex(0x7a3a5a), rng.Uniform());
        c.Ellipse(x, y, r, r * 0.7, Scale(colour, 0.7), 1);
        for (int k = 0; k < 4; ++k) {
            c.Stroke(x - r * 0.8, y - r * 0.4 + k * r * 0.3, x + r * 0.8, y - r * 0.3 + k * r * 0.3,
                     0.8, 0.8, Scale(colour, 0.45), 0.7);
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
    // The bright, rippled underside of the surface.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double r = Noise(x / 11.0, y / 3.0 + Noise(x / 30.0, 0, 142) * 3, 143);
            c.Add(x, y, FromHex(0xa8e4f8), 0.35 * std::pow(r, 2) * (1 - y / 40.0));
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
    // Rocks at the foot.
    Rng rng(145);
    for (int i = 0; i < 18; ++i) {
        const double x = rng.Range(0, 500), r = rng.Range(10, 26);
        c.Ellipse(x, kHeight - rng.Range(0, 10), r, r * 0.6,
                  Scale(FromHex(0x1c2830), rng.Range(0.6, 1.0)), 1);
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
            c.Blend(x, y, sand, std::clamp(y - horizon, 0.0, 1.0));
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
        const Growth g{0.55, 0.74, 6 * b.size, 0.25, 3};
        const Rgb tip = Scale(FromHex(b.tip), 0.5);
        const double budSize = 1.6 * b.size;
        for (int trunk = -1; trunk <= 1; ++trunk) {
            Grow(c, rng, b.x + trunk * 5 * b.size, b.y, trunk * 0.45, 26 * b.size, 5, g,
                 Scale(FromHex(b.colour), 0.58), 1, nullptr,
                 [&](double x, double y) { c.Disc(x, y, budSize, tip, 0.9); });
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
    KeepLabelsReadable(c);
    return c.ToRgb8();
}

}  // namespace drownlight::gen
