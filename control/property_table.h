// The control's property table: for each of its own properties (indexes 8 to 77)
// its name, data type, access class and what the control does on a write and a
// read. The index travels unchanged as the transaction's property number.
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

// X(index, Name, data type, access, write code, read code)
#define TAZUV_PROPERTY_ROWS(X)                     \
    X(8, Connect, DT_BOOL, W, N16, None)           \
    X(9, ModemCommand, DT_HSZ, W, S, None)         \
    X(10, PassThru, DT_HSZ, W, S, None)            \
    X(11, Username, DT_HSZ, W, S, None)            \
    X(12, Password, DT_HSZ, W, Password, None)     \
    X(13, PhoneNumber, DT_HSZ, W, S, None)         \
    X(14, Login, DT_BOOL, W, Login, None)          \
    X(15, Logout, DT_BOOL, W, N, None)             \
    X(16, ModemInit, DT_HSZ, W, S, None)           \
    X(17, ModemTerm, DT_HSZ, W, S, None)           \
    X(18, ModemHangUp, DT_HSZ, W, S, None)         \
    X(19, Capture, DT_BOOL, RW, N, Def)            \
    X(20, CaptureString, DT_HSZ, W, S, None)       \
    X(21, BaudRate, DT_LONG, W, N, None)           \
    X(22, Service, DT_SHORT, W, N16, None)         \
    X(23, StockSymbol, DT_HSZ, W, S, None)         \
    X(24, StockQuote, DT_REAL, RW, Def, QR)        \
    X(25, StockClose, DT_REAL, RW, Def, QR)        \
    X(26, StockOpen, DT_REAL, RW, Def, QR)         \
    X(27, StockHi, DT_REAL, RW, Def, QR)           \
    X(28, StockLo, DT_REAL, RW, Def, QR)           \
    X(29, StockVolume, DT_LONG, RW, Def, QL)       \
    X(30, NewsFirst, DT_BOOL, W, Def, None)        \
    X(31, NewsAvailable, DT_BOOL, RW, Def, QS)     \
    X(32, NewsHeadline, DT_HSZ, RW, Def, QT)       \
    X(33, NewsNext, DT_BOOL, W, N, None)           \
    X(34, NewsStory, DT_HSZ, RW, Ign, QT)          \
    X(35, MailFirst, DT_BOOL, W, Ign, None)        \
    X(36, MailAvailable, DT_BOOL, RW, Ign, Def)    \
    X(37, MailSubj, DT_HSZ, RW, Ign, Def)          \
    X(38, MailMsg, DT_HSZ, RW, Ign, Def)           \
    X(39, MailNext, DT_BOOL, RW, Ign, Def)         \
    X(40, Port, DT_SHORT, W, N, None)              \
    X(41, Parity, DT_SHORT, W, N, None)            \
    X(42, StopBits, DT_SHORT, W, N, None)          \
    X(43, ByteSize, DT_SHORT, W, N, None)          \
    X(44, Provider, DT_HSZ, W, Provider, None)     \
    X(45, MailSendTo, DT_HSZ, W, S, None)          \
    X(46, MailSendSubj, DT_HSZ, W, S, None)        \
    X(47, MailSendMsg, DT_HSZ, W, S, None)         \
    X(48, MailSend, DT_BOOL, RW, N, Def)           \
    X(49, LastError, DT_LONG, RW, Ign, QL)         \
    X(50, CaptureIndex, DT_SHORT, RW, N, QS)       \
    X(51, ResetCapture, DT_BOOL, RW, N, Def)       \
    X(52, ResetError, DT_BOOL, RW, N, Def)         \
    X(53, CaptureBuffer, DT_HSZ, RW, Ign, QT)      \
    X(54, StockBid, DT_REAL, RW, Ign, QR)          \
    X(55, StockAsk, DT_REAL, RW, Ign, QR)          \
    X(56, State, DT_SHORT, RW, N, QS)              \
    X(57, Timeout, DT_SHORT, RW, N16, QS)          \
    X(58, LogFile, DT_HSZ, W, S, None)             \
    X(59, Wait, DT_LONG, W, N, None)               \
    X(60, NewsSymbol, DT_HSZ, W, S, None)          \
    X(61, ErrorHangup, DT_BOOL, W, Def, None)      \
    X(62, PriceSymbol, DT_HSZ, W, S, None)         \
    X(63, PriceDateStart, DT_HSZ, W, S, None)      \
    X(64, PriceDateEnd, DT_HSZ, W, S, None)        \
    X(65, PricePeriod, DT_SHORT, W, N16, None)     \
    X(66, PriceAvailable, DT_BOOL, R, None, QS)    \
    X(67, PriceNext, DT_BOOL, W, N, None)          \
    X(68, PriceDate, DT_HSZ, R, None, QT)          \
    X(69, PriceVolume, DT_LONG, R, None, QL)       \
    X(70, PriceHi, DT_REAL, R, None, QR)           \
    X(71, PriceLo, DT_REAL, R, None, QR)           \
    X(72, PriceClose, DT_REAL, R, None, QR)        \
    X(73, PriceFetch, DT_BOOL, W, N, None)         \
    X(74, Block, DT_BOOL, RW, Block, Block)        \
    X(75, StockChange, DT_REAL, RW, Def, Def)      \
    X(76, TransID, DT_SHORT, RW, TransID, TransID) \
    X(77, ServerVisible, DT_BOOL, D, ServerVisible, None)

/// Property indexes by name, for the control's own code.
enum Property : uint16_t {
#define TAZUV_PROPERTY_ENUM(index, Name, type, access, write, read) kProp##Name = index,
    TAZUV_PROPERTY_ROWS(TAZUV_PROPERTY_ENUM)
#undef TAZUV_PROPERTY_ENUM
};

constexpr uint16_t kFirstOwnProperty = 8;
constexpr uint16_t kLastOwnProperty = 77;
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
