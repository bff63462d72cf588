// The bytes of an 8 x 8 24-bit bitmap, every pixel grey: the image that the maps of a
// target's seeds name, small enough that opening it costs next to nothing.
#pragma once

#include <cstdint>
#include <string>

inline std::string SmallBitmapBytes()
{
    constexpr int edge = 8, rowBytes = edge * 3;
    std::string b = "BM";
    const auto put = [&b](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b += char(v >> (8 * i));
    };
    put(54 + edge * rowBytes, 4), put(0, 4), put(54, 4);
    put(40, 4), put(edge, 4), put(edge, 4), put(1, 2), put(24, 2), put(0, 4), put(edge * rowBytes, 4);
    put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    b.append(std::size_t(edge * rowBytes), char(0x80));
    return b;
}
