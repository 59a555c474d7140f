#pragma once
// What the operator types for a side of the preview surface.
#include <cstdint>
#include <string>

// The largest side of the preview surface an operator may ask for.
constexpr std::uint32_t kMaxPreviewSide = 8192;
// An operator's preview side (UTF-8): digits only, from 1 to kMaxPreviewSide;
// false otherwise.
bool ParsePreviewSide(const std::string& text, std::uint32_t& side);
