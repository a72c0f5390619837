// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the terminal's handling of line text: any bytes, in any
// blocks, from any write position, with or without New Line. The write position
// stays on the screen, every change reported lies on it, and the screen holds
// only blanks and bytes that were written.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/tty_screen.h"

namespace {

class CheckedChanges : public TTYScreenChanges {
  public:
    void CellChanged(int row, int column) override {
        if (row < 0 || row >= kTTYRows || column < 0 || column >= kTTYColumns) std::abort();
    }
    void ScreenScrolled() override {}
    void CaretMoved() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    tagTTYINFO info;
    std::memset(&info, 0, sizeof info);
    InitTTYInfo(&info);
    info.fNewLine = data[0] & 1;
    info.nRow = int16_t(data[1] % kTTYRows);
    info.nColumn = int16_t(data[2] % kTTYColumns);
    bool written[256] = {};
    written[uint8_t(' ')] = true;
    CheckedChanges changes;
    size_t at = 3;
    while (at < size) {
        // Each block's length comes from the input too, as reads of up to 80 bytes do.
        size_t block = 1 + data[at++] % 80;
        if (block > size - at) block = size - at;
        for (size_t i = 0; i < block; ++i) written[data[at + i]] = true;
        WriteTTYBytes(&info, reinterpret_cast<const char*>(data + at), int(block), changes);
        at += block;
        if (info.nRow < 0 || info.nRow >= kTTYRows || info.nColumn < 0 ||
            info.nColumn >= kTTYColumns)
            std::abort();
    }
    for (char c : info.abScreen)
        if (!written[uint8_t(c)]) std::abort();
    return 0;
}
