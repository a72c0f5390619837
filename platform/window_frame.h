// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: the one packet the processes of the session exchange (see
// window_transport.h), laid out the same on both ends of a connection.
#pragma once

#include <cstdint>

namespace plat::wire {

enum class Kind : uint8_t {
    Post = 1,
    Send = 2,
    Reply = 3,
    Show = 4,
    Started = 5,
    Probe = 6,
    Alive = 7
};

/// One packet on the wire. value carries lParam, the answer, a show command or a token.
struct Frame {
    Kind kind;
    uint8_t reserved = 0;
    uint16_t hwnd = 0;
    uint32_t msg = 0;
    uint32_t seq = 0;
    int32_t value = 0;
    uint16_t wParam = 0;
    uint16_t reserved2 = 0;
};
static_assert(sizeof(Frame) == 20);

}  // namespace plat::wire
