// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes the line brings, in blocks of any size, through OUTPROC while a
// capture looks for up to four expected strings: the buffer always ends in its
// zero inside itself, holds no zero byte before it, keeps what it held when a
// block did not fit, and a capture ends only at an expected string it holds or
// with the buffer full.
//
// Input: the first byte's low two bits plus one give the number of expected
// strings, its bit 2 starts the record with a position never set; then the
// expected strings, each ended by a newline (at most 20 bytes); then blocks, each
// a length byte and that many bytes (with the length byte's high bit the block
// arrives 64 times, so the buffer can fill).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "include/tazu.h"

namespace {

constexpr size_t kMaxExpected = 20;
constexpr int kRepeats = 64;

tagTAZU& FreshRecord(bool positionSet) {
    static tagTAZU record;
    memset(&record, 0, sizeof record);
    char* cur = positionSet ? record.lpCapture : nullptr;
    memcpy(&record.lpCur, &cur, sizeof cur);
    return record;
}

char* Cur(const tagTAZU& record) {
    char* cur;
    memcpy(&cur, &record.lpCur, sizeof cur);
    return cur;
}

void CheckBuffer(const tagTAZU& record) {
    const char* cur = Cur(record);
    if (cur < record.lpCapture || cur >= record.lpCapture + TAZU_CAPTURE_SIZE) abort();
    if (*cur != '\0') abort();
    if (memchr(record.lpCapture, '\0', size_t(cur - record.lpCapture))) abort();
}

void CheckEnd(const tagTAZU& record, const std::vector<std::string>& expected) {
    if (record.bIsCapturing) return;
    if (record.wCatchNum == TAZU_ERR_BUFFERFULL) return;
    if (record.wCatchNum >= expected.size()) abort();
    if (!strstr(record.lpCapture, expected[record.wCatchNum].c_str())) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t wanted = (data[0] & 3) + 1;
    tagTAZU& record = FreshRecord((data[0] & 4) == 0);
    size_t at = 1;

    std::vector<std::string> expected;
    while (expected.size() < wanted && at < size) {
        const uint8_t* end = static_cast<const uint8_t*>(memchr(data + at, '\n', size - at));
        size_t length = (end ? size_t(end - data) : size) - at;
        std::string text(reinterpret_cast<const char*>(data + at), length);
        // The capture engine compares C strings: an expected string ends at a zero.
        text.resize(strnlen(text.c_str(), kMaxExpected));
        expected.push_back(text);
        at += length + (end ? 1 : 0);
    }
    std::vector<char*> list;
    for (std::string& text : expected) list.push_back(text.data());
    char** lpCatch = list.data();
    memcpy(&record.lpCatch, &lpCatch, sizeof lpCatch);
    record.wNumCatch = uint16_t(list.size());
    record.bIsCapturing = 1;

    while (at < size) {
        const uint8_t header = data[at++];
        const size_t length = header & 0x7F;
        const size_t available = size - at < length ? size - at : length;
        const int times = (header & 0x80) ? kRepeats : 1;
        for (int i = 0; i < times; ++i) {
            const char* before = Cur(record);
            const bool fullBefore = record.wCatchNum == TAZU_ERR_BUFFERFULL;
            OUTPROC(&record, reinterpret_cast<const char*>(data + at), int16_t(available));
            CheckBuffer(record);
            const bool madeFull = !fullBefore && record.wCatchNum == TAZU_ERR_BUFFERFULL;
            if (madeFull && before && Cur(record) != before) abort();  // dropped whole
            CheckEnd(record, expected);
        }
        at += available;
    }
    return 0;
}
