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

// X(index, Name, data type, access, write code, read code)
#define TAZUV_PROPERTY_ROWS(X)                                        \
    X(TAZU_PROP_CONNECT, Connect, DT_BOOL, W, N16, None)              \
    X(TAZU_PROP_MODEMCOMMAND, ModemCommand, DT_HSZ, W, S, None)       \
    X(TAZU_PROP_PASSTHRU, PassThru, DT_HSZ, W, S, None)               \
    X(TAZU_PROP_USERNAME, Username, DT_HSZ, W, S, None)               \
    X(TAZU_PROP_PASSWORD, Password, DT_HSZ, W, Password, None)        \
    X(TAZU_PROP_PHONENUMBER, PhoneNumber, DT_HSZ, W, S, None)         \
    X(TAZU_PROP_LOGIN, Login, DT_BOOL, W, Login, None)                \
    X(TAZU_PROP_LOGOUT, Logout, DT_BOOL, W, N, None)                  \
    X(TAZU_PROP_MODEMINIT, ModemInit, DT_HSZ, W, S, None)             \
    X(TAZU_PROP_MODEMTERM, ModemTerm, DT_HSZ, W, S, None)             \
    X(TAZU_PROP_MODEMHANGUP, ModemHangUp, DT_HSZ, W, S, None)         \
    X(TAZU_PROP_CAPTURE, Capture, DT_BOOL, RW, N, Def)                \
    X(TAZU_PROP_CAPTURESTRING, CaptureString, DT_HSZ, W, S, None)     \
    X(TAZU_PROP_BAUDRATE, BaudRate, DT_LONG, W, N, None)              \
    X(TAZU_PROP_SERVICE, Service, DT_SHORT, W, N16, None)             \
    X(TAZU_PROP_STOCKSYMBOL, StockSymbol, DT_HSZ, W, S, None)         \
    X(TAZU_PROP_STOCKQUOTE, StockQuote, DT_REAL, RW, Def, QR)         \
    X(TAZU_PROP_STOCKCLOSE, StockClose, DT_REAL, RW, Def, QR)         \
    X(TAZU_PROP_STOCKOPEN, StockOpen, DT_REAL, RW, Def, QR)           \
    X(TAZU_PROP_STOCKHI, StockHi, DT_REAL, RW, Def, QR)               \
    X(TAZU_PROP_STOCKLO, StockLo, DT_REAL, RW, Def, QR)               \
    X(TAZU_PROP_STOCKVOLUME, StockVolume, DT_LONG, RW, Def, QL)       \
    X(TAZU_PROP_NEWSFIRST, NewsFirst, DT_BOOL, W, Def, None)          \
    X(TAZU_PROP_NEWSAVAILABLE, NewsAvailable, DT_BOOL, RW, Def, QS)   \
    X(TAZU_PROP_NEWSHEADLINE, NewsHeadline, DT_HSZ, RW, Def, QT)      \
    X(TAZU_PROP_NEWSNEXT, NewsNext, DT_BOOL, W, N, None)              \
    X(TAZU_PROP_NEWSSTORY, NewsStory, DT_HSZ, RW, Ign, QT)            \
    X(TAZU_PROP_MAILFIRST, MailFirst, DT_BOOL, W, Ign, None)          \
    X(TAZU_PROP_MAILAVAILABLE, MailAvailable, DT_BOOL, RW, Ign, Def)  \
    X(TAZU_PROP_MAILSUBJ, MailSubj, DT_HSZ, RW, Ign, Def)             \
    X(TAZU_PROP_MAILMSG, MailMsg, DT_HSZ, RW, Ign, Def)               \
    X(TAZU_PROP_MAILNEXT, MailNext, DT_BOOL, RW, Ign, Def)            \
    X(TAZU_PROP_PORT, Port, DT_SHORT, W, N, None)                     \
    X(TAZU_PROP_PARITY, Parity, DT_SHORT, W, N, None)                 \
    X(TAZU_PROP_STOPBITS, StopBits, DT_SHORT, W, N, None)             \
    X(TAZU_PROP_BYTESIZE, ByteSize, DT_SHORT, W, N, None)             \
    X(TAZU_PROP_PROVIDER, Provider, DT_HSZ, W, Provider, None)        \
    X(TAZU_PROP_MAILSENDTO, MailSendTo, DT_HSZ, W, S, None)           \
    X(TAZU_PROP_MAILSENDSUBJ, MailSendSubj, DT_HSZ, W, S, None)       \
    X(TAZU_PROP_MAILSENDMSG, MailSendMsg, DT_HSZ, W, S, None)         \
    X(TAZU_PROP_MAILSEND, MailSend, DT_BOOL, RW, N, Def)              \
    X(TAZU_PROP_LASTERROR, LastError, DT_LONG, RW, Ign, QL)           \
    X(TAZU_PROP_CAPTUREINDEX, CaptureIndex, DT_SHORT, RW, N, QS)      \
    X(TAZU_PROP_RESETCAPTURE, ResetCapture, DT_BOOL, RW, N, Def)      \
    X(TAZU_PROP_RESETERROR, ResetError, DT_BOOL, RW, N, Def)          \
    X(TAZU_PROP_CAPTUREBUFFER, CaptureBuffer, DT_HSZ, RW, Ign, QT)    \
    X(TAZU_PROP_STOCKBID, StockBid, DT_REAL, RW, Ign, QR)             \
    X(TAZU_PROP_STOCKASK, StockAsk, DT_REAL, RW, Ign, QR)             \
    X(TAZU_PROP_STATE, State, DT_SHORT, RW, N, QS)                    \
    X(TAZU_PROP_TIMEOUT, Timeout, DT_SHORT, RW, N16, QS)              \
    X(TAZU_PROP_LOGFILE, LogFile, DT_HSZ, W, S, None)                 \
    X(TAZU_PROP_WAIT, Wait, DT_LONG, W, N, None)                      \
    X(TAZU_PROP_NEWSSYMBOL, NewsSymbol, DT_HSZ, W, S, None)           \
    X(TAZU_PROP_ERRORHANGUP, ErrorHangup, DT_BOOL, W, Def, None)      \
    X(TAZU_PROP_PRICESYMBOL, PriceSymbol, DT_HSZ, W, S, None)         \
    X(TAZU_PROP_PRICEDATESTART, PriceDateStart, DT_HSZ, W, S, None)   \
    X(TAZU_PROP_PRICEDATEEND, PriceDateEnd, DT_HSZ, W, S, None)       \
    X(TAZU_PROP_PRICEPERIOD, PricePeriod, DT_SHORT, W, N16, None)     \
    X(TAZU_PROP_PRICEAVAILABLE, PriceAvailable, DT_BOOL, R, None, QS) \
    X(TAZU_PROP_PRICENEXT, PriceNext, DT_BOOL, W, N, None)            \
    X(TAZU_PROP_PRICEDATE, PriceDate, DT_HSZ, R, None, QT)            \
    X(TAZU_PROP_PRICEVOLUME, PriceVolume, DT_LONG, R, None, QL)       \
    X(TAZU_PROP_PRICEHI, PriceHi, DT_REAL, R, None, QR)               \
    X(TAZU_PROP_PRICELO, PriceLo, DT_REAL, R, None, QR)               \
    X(TAZU_PROP_PRICECLOSE, PriceClose, DT_REAL, R, None, QR)         \
    X(TAZU_PROP_PRICEFETCH, PriceFetch, DT_BOOL, W, N, None)          \
    X(TAZU_PROP_BLOCK, Block, DT_BOOL, RW, Block, Block)              \
    X(TAZU_PROP_STOCKCHANGE, StockChange, DT_REAL, RW, Def, Def)      \
    X(TAZU_PROP_TRANSID, TransID, DT_SHORT, RW, TransID, TransID)     \
    X(TAZU_PROP_SERVERVISIBLE, ServerVisible, DT_BOOL, D, ServerVisible, None)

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
