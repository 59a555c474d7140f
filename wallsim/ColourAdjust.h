#pragma once
// The picture settings a wall applies to the colours of an input: hue,
// saturation, contrast and brightness, in that order, as pure functions so that
// a test can compute the colour it expects. Each value is the record's when its
// ColorValid bit is set, else neutral; neutral values change no colour.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "TestPattern.h"
#include "wallapi/VwCodes.h"

struct ColourSettings {
    std::int32_t brightness = 50;  // 0 to 100: -128 to +127 added to each channel
    std::int32_t contrast = 50;    // 0 to 100: distance from mid-grey times contrast / 50
    std::int32_t saturation = 50;  // 0 to 100: distance from the grey of equal luma times saturation / 50
    std::int32_t hue = 0;          // degrees, turned about the grey axis

    bool Neutral() const { return brightness == 50 && contrast == 50 && saturation == 50 && hue == 0; }
    bool operator==(const ColourSettings& o) const
    {
        return brightness == o.brightness && contrast == o.contrast && saturation == o.saturation && hue == o.hue;
    }
};

// The settings of a record's fields and its ColorValid bits.
inline ColourSettings ColourSettingsOf(std::uint32_t colorValid, std::int32_t brightness, std::int32_t contrast,
                                       std::int32_t saturation, std::int32_t hue)
{
    ColourSettings s;
    if (colorValid & COLOR_VALID_BRIGHTNESS)
        s.brightness = brightness;
    if (colorValid & COLOR_VALID_CONTRAST)
        s.contrast = contrast;
    if (colorValid & COLOR_VALID_SATURATION)
        s.saturation = saturation;
    if (colorValid & COLOR_VALID_HUE)
        s.hue = hue;
    return s;
}

namespace colour_detail {

inline std::uint8_t Channel(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

}  // namespace colour_detail

inline PatternColour AdjustColour(const PatternColour& colour, const ColourSettings& s)
{
    if (s.Neutral())
        return colour;
    double c[3] = {static_cast<double>(colour.r), static_cast<double>(colour.g), static_cast<double>(colour.b)};
    if (s.hue % 360 != 0) {
        // A turn about the grey axis (1, 1, 1) by Rodrigues' formula.
        const double a = s.hue * 3.14159265358979323846 / 180.0;
        const double cosA = std::cos(a), sinA = std::sin(a), k = 1.0 / 3.0, r = std::sqrt(k);
        const double m0 = cosA + (1 - cosA) * k, m1 = k * (1 - cosA) - r * sinA, m2 = k * (1 - cosA) + r * sinA;
        const double t[3] = {c[0] * m0 + c[1] * m1 + c[2] * m2, c[0] * m2 + c[1] * m0 + c[2] * m1,
                             c[0] * m1 + c[1] * m2 + c[2] * m0};
        for (int i = 0; i < 3; ++i)
            c[i] = std::clamp(t[i], 0.0, 255.0);
    }
    if (s.saturation != 50) {
        const double luma = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
        for (double& v : c)
            v = std::clamp(luma + (v - luma) * s.saturation / 50.0, 0.0, 255.0);
    }
    if (s.contrast != 50)
        for (double& v : c)
            v = std::clamp(128.0 + (v - 128.0) * s.contrast / 50.0, 0.0, 255.0);
    if (s.brightness != 50)
        for (double& v : c)
            v += (s.brightness - 50) * 128.0 / 50.0;
    using colour_detail::Channel;
    return PatternColour{Channel(c[0]), Channel(c[1]), Channel(c[2])};
}
