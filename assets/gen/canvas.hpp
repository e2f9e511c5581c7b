// Painting tools of the resource generator: a fixed-seed random source, smooth noise and a
// floating-point RGB canvas with the few primitives the backgrounds and the title art need.
#pragma once

#include <cstdint>
#include <vector>

namespace drownlight::gen {

// SplitMix64: the same seed gives the same numbers on every library and machine.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    double Uniform();                       // [0, 1)
    double Range(double low, double high);  // [low, high)
    int Below(int n);                       // 0 to n - 1

  private:
    std::uint64_t state_;
};

// Value noise on an integer lattice, smoothly interpolated, in [0, 1].
double Noise(double x, double y, std::uint32_t seed);
// Sum of octaves of Noise, in about [0, 1].
double Fractal(double x, double y, int octaves, std::uint32_t seed);

struct Rgb {
    double r = 0, g = 0, b = 0;
};
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb a, double k);
Rgb FromHex(std::uint32_t hex);

class Canvas {
  public:
    Canvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb Get(int x, int y) const;
    void Set(int x, int y, Rgb c);
    // Lays `c` over the pixel with opacity `alpha` (0 to 1); outside the canvas nothing happens.
    void Blend(int x, int y, Rgb c, double alpha);
    void Add(int x, int y, Rgb c, double amount);
    // Filled shapes with a soft, one-pixel antialiased edge.
    void Disc(double cx, double cy, double radius, Rgb c, double alpha);
    void Ellipse(double cx, double cy, double rx, double ry, Rgb c, double alpha);
    // A thick segment with round ends whose width runs from w0 to w1.
    void Stroke(double x0, double y0, double x1, double y1, double w0, double w1, Rgb c,
                double alpha);
    // A filled polygon (even-odd rule), sampled 4 times a pixel.
    void Polygon(const std::vector<double>& xy, Rgb c, double alpha);
    // Multiplies the rows from y0 to y1 by a factor running from k0 to k1.
    void ShadeRows(int y0, int y1, double k0, double k1);
    // 8-bit RGB, top row first.
    std::vector<std::uint8_t> ToRgb8() const;

  private:
    int width_, height_;
    std::vector<Rgb> pixels_;
};

}  // namespace drownlight::gen
