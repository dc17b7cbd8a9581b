/*
 * Draws the icon by testing several sample points per pixel against shapes defined by formulas.
 * draw_app_icon maps each sample to the unit square, where y grows downward, and colour_at picks
 * one shape's colour for it. The pixel then gets the mean colour of the samples inside the picture
 * and an alpha from their share. The result depends only on the constants and the size.
 */
#include "app_icon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace orvik::context {
namespace {

// The picture is laid out on the unit square so that every size draws the same shapes.
struct Point {
  double x;
  double y;
};

struct Colour {
  double r, g, b;
};

constexpr double corner_radius = 0.22;
constexpr Colour light_green{150, 220, 110};
constexpr Colour dark_green{28, 100, 48};

constexpr Point drop_centre{0.46, 0.50};
constexpr double drop_radius = 0.16;
constexpr Point drop_tip{0.46, 0.17};
constexpr Colour drop_colour{236, 248, 232};

constexpr Point disc_centre{0.76, 0.76};
constexpr double disc_radius = 0.155;
constexpr Colour disc_colour{78, 46, 26};

constexpr Point mark_start{0.705, 0.765};
constexpr Point mark_corner{0.745, 0.805};
constexpr Point mark_end{0.82, 0.715};
constexpr double mark_half_width = 0.022;
constexpr Colour mark_colour{255, 255, 255};

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool in_rounded_square(Point p) {
  if (p.x < 0 || p.y < 0 || p.x > 1 || p.y > 1) return false;
  // The clamp finds the nearest point of the inner square that lies corner_radius inside the
  // edges. At (0.05, 0.05) that is (0.22, 0.22), 0.24 away, so the point is cut off; at (0.5,
  // 0.05) it is (0.5, 0.22), 0.17 away, so it is kept.
  const double cx = std::clamp(p.x, corner_radius, 1 - corner_radius);
  const double cy = std::clamp(p.y, corner_radius, 1 - corner_radius);
  return distance(p, {cx, cy}) <= corner_radius;
}

// A circle with a cone whose sides touch it, pointing up to the tip.
bool in_drop(Point p) {
  if (distance(p, drop_centre) <= drop_radius) return true;
  const double axis_x = drop_centre.x - drop_tip.x;
  const double axis_y = drop_centre.y - drop_tip.y;
  const double axis_length = std::hypot(axis_x, axis_y);
  const double ux = axis_x / axis_length;
  const double uy = axis_y / axis_length;
  const double along = (p.x - drop_tip.x) * ux + (p.y - drop_tip.y) * uy;
  const double across = std::abs((p.x - drop_tip.x) * uy - (p.y - drop_tip.y) * ux);
  // The cone ends where its sides touch the circle: with an axis of 0.33 and a radius of 0.16,
  // about 0.252 from the tip, where it reaches about 0.14 to each side. The tip must stay outside
  // the circle, or the square root below has no real value.
  const double tangent_reach = (axis_length * axis_length - drop_radius * drop_radius) / axis_length;
  const double half_angle_tan =
      drop_radius / std::sqrt(axis_length * axis_length - drop_radius * drop_radius);
  return along >= 0 && along <= tangent_reach && across <= along * half_angle_tan;
}

double distance_to_segment(Point p, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  // Clamping t gives the stroke round ends; a and b must differ, or this divides by zero.
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return distance(p, {a.x + t * dx, a.y + t * dy});
}

bool in_mark(Point p) {
  return distance_to_segment(p, mark_start, mark_corner) <= mark_half_width ||
         distance_to_segment(p, mark_corner, mark_end) <= mark_half_width;
}

Colour gradient_at(Point p) {
  const double t = std::clamp((p.x + p.y) / 2, 0.0, 1.0);
  return {light_green.r + (dark_green.r - light_green.r) * t,
          light_green.g + (dark_green.g - light_green.g) * t,
          light_green.b + (dark_green.b - light_green.b) * t};
}

// The colour of the topmost shape at p, or nothing outside the rounded square.
std::optional<Colour> colour_at(Point p) {
  if (!in_rounded_square(p)) return std::nullopt;
  // The mark is looked up only inside the disc, so moving it past the rim would cut it off.
  if (distance(p, disc_centre) <= disc_radius) return in_mark(p) ? mark_colour : disc_colour;
  if (in_drop(p)) return drop_colour;
  return gradient_at(p);
}

std::uint8_t to_byte(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

RgbaImage draw_app_icon(std::uint32_t size) {
  // Small sizes get more samples per pixel: their edges are few pixels and show every step.
  const std::uint32_t samples = size <= 64 ? 8 : 4;
  const double step = 1.0 / (static_cast<double>(size) * samples);
  RgbaImage image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
  for (std::uint32_t y = 0; y < size; ++y) {
    for (std::uint32_t x = 0; x < size; ++x) {
      Colour sum{0, 0, 0};
      std::uint32_t covered = 0;
      for (std::uint32_t sy = 0; sy < samples; ++sy) {
        for (std::uint32_t sx = 0; sx < samples; ++sx) {
          // Samples sit at the centres of their cells: at size 32 the step is 1/256 and the first
          // lies at 0.5/256.
          const Point p{(x * samples + sx + 0.5) * step, (y * samples + sy + 0.5) * step};
          if (const auto colour = colour_at(p)) {
            sum = {sum.r + colour->r, sum.g + colour->g, sum.b + colour->b};
            ++covered;
          }
        }
      }
      if (covered == 0) continue;  // fully transparent: all four bytes stay 0
      const std::size_t i = (static_cast<std::size_t>(y) * size + x) * 4;
      // Dividing by covered, not by all samples, keeps edge colours undimmed, as straight alpha
      // needs. With 16 of 64 samples covered, the colour is the mean of those 16 and alpha is
      // 63.75, stored as 64.
      image.pixels[i] = to_byte(sum.r / covered);
      image.pixels[i + 1] = to_byte(sum.g / covered);
      image.pixels[i + 2] = to_byte(sum.b / covered);
      image.pixels[i + 3] = to_byte(255.0 * covered / (samples * samples));
    }
  }
  return image;
}

}  // namespace orvik::context
