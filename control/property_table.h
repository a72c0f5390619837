// SPDX-License-Identifier: GPL-3.0-or-later
// The control's property table: for each of its own properties (indexes 8 to 77)
// its access class and what the control does on a write and a read; its name and
// data type are the public header's. The index travels unchanged as the transaction's property
// number.
//
// Access classes and their flag words:
//   W  write-only, every write notifies the control      0x02024C00
//   RW readable and writable, both go to the control     0x00024C00
//   R  read-only, reads go to the control                0x00025C00
//   D  design property kept in the instance data          0x00012600
// Write codes: S text transaction; N number transaction with the value as
// received; N16 its low 16 bits zero-extended; Login, Password, Provider: the
// Login gate and the password-given flag around S/N; Block, TransID,
// ServerVisible: handled in the control; Ign accepted and dropped; Def default
// processing; None the platform never notifies.
// Read codes: QR real, QL long, QS low 16 bits, QT text query; Block, TransID
// local; Def default processing; None never notified (refused or kept in the data).
#pragma once

#include <cstdint>

#include "include/tazu.h"
#include "platform/gui/custom_control.h"

namespace tazuv {

enum class Access : uint8_t { W, RW, R, D };
enum class WriteCode : uint8_t {
    S,
    N,
    N16,
    Login,
    Password,
    Provider,
    Block,
    TransID,
    ServerVisible,
    Ign,
    Def,
    None
};
enum class ReadCode : uint8_t { QR, QL, QS, QT, Block, TransID, Def, None };

// X(index, access, write code, read code), in index order. Each property's name
// and data type come from the public header's TAZU_PROPERTY_TABLE.
#define TAZUV_PROPERTY_ROWS(X)                 \
    X(TAZU_PROP_CONNECT, W, N16, None)         \
    X(TAZU_PROP_MODEMCOMMAND, W, S, None)      \
    X(TAZU_PROP_PASSTHRU, W, S, None)          \
    X(TAZU_PROP_USERNAME, W, S, None)          \
    X(TAZU_PROP_PASSWORD, W, Password, None)   \
    X(TAZU_PROP_PHONENUMBER, W, S, None)       \
    X(TAZU_PROP_LOGIN, W, Login, None)         \
    X(TAZU_PROP_LOGOUT, W, N, None)            \
    X(TAZU_PROP_MODEMINIT, W, S, None)         \
    X(TAZU_PROP_MODEMTERM, W, S, None)         \
    X(TAZU_PROP_MODEMHANGUP, W, S, None)       \
    X(TAZU_PROP_CAPTURE, RW, N, Def)           \
    X(TAZU_PROP_CAPTURESTRING, W, S, None)     \
    X(TAZU_PROP_BAUDRATE, W, N, None)          \
    X(TAZU_PROP_SERVICE, W, N16, None)         \
    X(TAZU_PROP_STOCKSYMBOL, W, S, None)       \
    X(TAZU_PROP_STOCKQUOTE, RW, Def, QR)       \
    X(TAZU_PROP_STOCKCLOSE, RW, Def, QR)       \
    X(TAZU_PROP_STOCKOPEN, RW, Def, QR)        \
    X(TAZU_PROP_STOCKHI, RW, Def, QR)          \
    X(TAZU_PROP_STOCKLO, RW, Def, QR)          \
    X(TAZU_PROP_STOCKVOLUME, RW, Def, QL)      \
    X(TAZU_PROP_NEWSFIRST, W, Def, None)       \
    X(TAZU_PROP_NEWSAVAILABLE, RW, Def, QS)    \
    X(TAZU_PROP_NEWSHEADLINE, RW, Def, QT)     \
    X(TAZU_PROP_NEWSNEXT, W, N, None)          \
    X(TAZU_PROP_NEWSSTORY, RW, Ign, QT)        \
    X(TAZU_PROP_MAILFIRST, W, Ign, None)       \
    X(TAZU_PROP_MAILAVAILABLE, RW, Ign, Def)   \
    X(TAZU_PROP_MAILSUBJ, RW, Ign, Def)        \
    X(TAZU_PROP_MAILMSG, RW, Ign, Def)         \
    X(TAZU_PROP_MAILNEXT, RW, Ign, Def)        \
    X(TAZU_PROP_PORT, W, N, None)              \
    X(TAZU_PROP_PARITY, W, N, None)            \
    X(TAZU_PROP_STOPBITS, W, N, None)          \
    X(TAZU_PROP_BYTESIZE, W, N, None)          \
    X(TAZU_PROP_PROVIDER, W, Provider, None)   \
    X(TAZU_PROP_MAILSENDTO, W, S, None)        \
    X(TAZU_PROP_MAILSENDSUBJ, W, S, None)      \
    X(TAZU_PROP_MAILSENDMSG, W, S, None)       \
    X(TAZU_PROP_MAILSEND, RW, N, Def)          \
    X(TAZU_PROP_LASTERROR, RW, Ign, QL)        \
    X(TAZU_PROP_CAPTUREINDEX, RW, N, QS)       \
    X(TAZU_PROP_RESETCAPTURE, RW, N, Def)      \
    X(TAZU_PROP_RESETERROR, RW, N, Def)        \
    X(TAZU_PROP_CAPTUREBUFFER, RW, Ign, QT)    \
    X(TAZU_PROP_STOCKBID, RW, Ign, QR)         \
    X(TAZU_PROP_STOCKASK, RW, Ign, QR)         \
    X(TAZU_PROP_STATE, RW, N, QS)              \
    X(TAZU_PROP_TIMEOUT, RW, N16, QS)          \
    X(TAZU_PROP_LOGFILE, W, S, None)           \
    X(TAZU_PROP_WAIT, W, N, None)              \
    X(TAZU_PROP_NEWSSYMBOL, W, S, None)        \
    X(TAZU_PROP_ERRORHANGUP, W, Def, None)     \
    X(TAZU_PROP_PRICESYMBOL, W, S, None)       \
    X(TAZU_PROP_PRICEDATESTART, W, S, None)    \
    X(TAZU_PROP_PRICEDATEEND, W, S, None)      \
    X(TAZU_PROP_PRICEPERIOD, W, N16, None)     \
    X(TAZU_PROP_PRICEAVAILABLE, R, None, QS)   \
    X(TAZU_PROP_PRICENEXT, W, N, None)         \
    X(TAZU_PROP_PRICEDATE, R, None, QT)        \
    X(TAZU_PROP_PRICEVOLUME, R, None, QL)      \
    X(TAZU_PROP_PRICEHI, R, None, QR)          \
    X(TAZU_PROP_PRICELO, R, None, QR)          \
    X(TAZU_PROP_PRICECLOSE, R, None, QR)       \
    X(TAZU_PROP_PRICEFETCH, W, N, None)        \
    X(TAZU_PROP_BLOCK, RW, Block, Block)       \
    X(TAZU_PROP_STOCKCHANGE, RW, Def, Def)     \
    X(TAZU_PROP_TRANSID, RW, TransID, TransID) \
    X(TAZU_PROP_SERVERVISIBLE, D, ServerVisible, None)

constexpr uint16_t kFirstOwnProperty = TAZU_PROP_CONNECT;
constexpr uint16_t kLastOwnProperty = TAZU_PROP_SERVERVISIBLE;
constexpr int kPropertyCount = 78;

/// One row of the table.
struct PropertyRow {
    uint16_t index;
    const char* name;
    uint32_t type;
    Access access;
    WriteCode write;
    ReadCode read;
};

/// The row of a property index, nullptr outside 8 to 77.
const PropertyRow* FindPropertyRow(uint16_t index);

/// The flag word of an access class (without the data type).
uint32_t AccessFlags(Access access);

/// The byte offset of bServerVisible in the instance record.
constexpr uint8_t kServerVisibleOffset = 16;

}  // namespace tazuv
