// Test-only writer of BSB/KAP chart files made from the format's encoding: the text
// header, 0x1A 0x00, rows (row number, runs, a 0 byte), the big-endian row index and the
// index pointer. Header-only so that the benchmarks can use it too.
#pragma once

#include "tests/support/kvf_test_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bsbtest {

// Encodes one row: the row number (7 bits a byte, bit 7 on all but the last), then runs
// of (colour, count - 1) with the count's high digits in the first byte, and a 0 byte.
inline std::vector<std::uint8_t> EncodeRow(int rowNumber, const std::vector<int>& pixels, int depth)
{
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> digits;
    for (int n = rowNumber; ; n >>= 7) {
        digits.insert(digits.begin(), std::uint8_t(n & 0x7F));
        if (n < 128) break;
    }
    for (std::size_t i = 0; i < digits.size(); ++i)
        out.push_back(std::uint8_t(digits[i] | (i + 1 < digits.size() ? 0x80 : 0)));
    const int shift = 7 - depth, countMask = (1 << shift) - 1;
    for (std::size_t x = 0; x < pixels.size();) {
        std::size_t run = 1;
        while (x + run < pixels.size() && pixels[x + run] == pixels[x]) ++run;
        const int count = int(run) - 1;
        std::vector<int> low;  // 7-bit digits after the first byte
        int top = count;
        while (top > countMask) { low.insert(low.begin(), top & 0x7F); top >>= 7; }
        out.push_back(std::uint8_t((pixels[x] << shift) | top | (low.empty() ? 0 : 0x80)));
        for (std::size_t i = 0; i < low.size(); ++i)
            out.push_back(std::uint8_t(low[i] | (i + 1 < low.size() ? 0x80 : 0)));
        x += run;
    }
    out.push_back(0);
    return out;
}

// A chart file: header text, 0x1A 0x00, rows, row index, index pointer.
inline std::vector<std::uint8_t> Chart(const std::string& header, const std::vector<std::vector<int>>& rows,
                                int depth)
{
    kvftest::Bytes b;
    for (char c : header) b.u8(std::uint8_t(c));
    b.u8(0x1A);
    b.u8(0);
    std::vector<std::uint32_t> index;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        index.push_back(std::uint32_t(b.size()));
        b.put(EncodeRow(int(r) + 1, rows[r], depth));
    }
    const std::uint32_t at = std::uint32_t(b.size());
    for (std::uint32_t o : index)
        for (int s = 24; s >= 0; s -= 8) b.u8((o >> s) & 0xFF);
    for (int s = 24; s >= 0; s -= 8) b.u8((at >> s) & 0xFF);
    return b.data;
}

}  // namespace bsbtest
