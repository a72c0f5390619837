// SPDX-License-Identifier: GPL-3.0-or-later
/* The public interface of the service engine: message numbers, property
 * numbers, error codes, records, the plug-in entries and the engine's exports.
 *
 * Self-contained plain C (C11) and C++: a service plug-in builds against this
 * directory alone (cc -std=c11 -Iinclude ...). Records are byte-packed and keep
 * their field order; pointers are native.
 *
 * Writing a service plug-in
 * -------------------------
 * - The application names the plug-in by an old-style file name written to the
 *   Provider property, for example "CIS.DLL". The engine accepts only a bare
 *   name (no directory, no ".."); "CIS.DLL" (any case) is the library libcis.so
 *   (or cis.so) in the plug-in directory: $TAZU_PLUGIN_DIR when set, else
 *   plugins/ beside the running program.
 * - Export all 42 entries of TAZU_PLUGIN_ENTRIES with C linkage under exactly
 *   those names. Define TAZU_DECLARE_PLUGIN_ENTRIES before including this header
 *   to have them declared (with TAZU_EXPORT), so the compiler checks your
 *   definitions. A plug-in lacking an entry is refused as a whole, and the engine
 *   names the entry it lacked on its standard error.
 * - Which property calls which entry, and when (guards are judged when the write
 *   arrives; a refused write is dropped without a call):
 *     Username (11)           only while the entry is bound
 *     Password, PhoneNumber, ModemInit, ModemTerm, ModemHangUp (12, 13, 16-18),
 *     Login, Logout (14, 15), NewsSymbol (60), TrendPeriod (65)   always
 *     Stock, NewsNatl, NewsIntl, NewsEntertain, NewsBusiness (Service 22, values
 *     0, 2, 3, 4, 5)          while the line is connected
 *     StockSymbol (23), NewsNext (33), MailSendTo/Subj/Body (45-47),
 *     MailSend (48), TrendSymbol/StartDate/EndDate (62-64), TrendNext (67),
 *     TrendFetch (73)         while the line is connected and no capture waits
 *     NewsAvailable, NewsHead, NewsStory (queries 31, 32, 34), TrendAvailable,
 *     TrendDate (66, 68)      always; TrendVolume/Hi/Lo/Close (69-72) only while
 *     the line is connected and no capture waits
 *     InitSvc once right after binding, TermSvc once before the library goes
 *     (Logout, closing the line, another Provider, the server closing).
 * - An entry that talks to the service leaves its failure in lpTazu->lUserError
 *   (0 for none; one of the TAZU_ERR_ codes or a code of its own): Login, Logout,
 *   MailSend, Stock and the news services, StockSymbol, NewsSymbol and
 *   TrendFetch are followed by WM_SVRCOMPLETE carrying it to the application.
 * - StockSymbol must store all eight values (last, close, open, high, low, bid,
 *   ask, volume), even those the service does not give (store 0): the engine
 *   answers every quote query from what it stored.
 * - ModemTerm and ModemHangUp must copy their text (at most 19 characters) into
 *   szModemTerm and szModemHangUp: the engine's hang-up sends exactly those.
 * - Entries are re-entered: every wait of the toolkit (captures, WAIT, the modem
 *   operations) keeps dispatching messages, so another transaction, even another
 *   call of the same entry, can run inside yours before it returns. Keep no state
 *   in locals that a nested call would invalidate; texts handed to an entry are
 *   valid only during that call.
 * - Toolkit units: capture time-outs in seconds (SETTIMEOUT, default 30), waits
 *   in milliseconds (WAIT). Which calls wait: STARTCAPTURE, STARTPROMPTCAPTURE,
 *   SENDCAPTURE, SENDPROMPTCAPTURE, MODEMCOMMAND, DIAL, HANGUP and WAIT run a
 *   message loop until they end. SENDCAPTURE, SENDPROMPTCAPTURE, MODEMCOMMAND and
 *   DIAL hang the line up themselves when their wait fails (time-out, server
 *   closing, buffer full); STARTCAPTURE and STARTPROMPTCAPTURE do not, call
 *   POSTCONNECTERR with their code for that. MODEMCOMMAND adds CR LF to the
 *   command and waits for "OK". DIAL answers 1 for CONNECT, BUSY and NO CARRIER
 *   alike and leaves which one in lpTazu->wCatchNum (0, 1, 2).
 * - tagTAZU is byte-packed: its pointer fields (lpCur, lpCatch, alpszCapture,
 *   lpbBlock, lpTazuSvc, the entry slots) lie unaligned. Copy them out with
 *   memcpy or read them through the record itself (lpTazu->lpCur); never take
 *   their address as an aligned pointer (char*** p = &lpTazu->lpCatch).
 * - Build with -fvisibility=hidden if you like: TAZU_EXPORT marks what the
 *   engine must see. */
#ifndef TAZU_H
#define TAZU_H

#include <stdint.h>

#include "tazu_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Messages between the control, the host and the engine ---- */

#define WM_SVRREQUEST ((UINT)1046)  /* to the server window, sub-code in wParam */
#define WM_SVRPOLL ((UINT)1049)     /* engine -> server window, sent */
#define WM_SVRCOMPLETE ((UINT)1050) /* engine -> client window, posted; lParam = lUserError */

/* Sub-codes of WM_SVRREQUEST (wParam). */
#define SVRREQ_WRITE 2      /* lParam: address of a tagCOMMWRITE; sent by the engine */
#define SVRREQ_PORT 5       /* lParam: port number (low byte) */
#define SVRREQ_BYTESIZE 6   /* lParam: data bits (low byte) */
#define SVRREQ_STOPBITS 7   /* lParam: stop-bits code (low byte) */
#define SVRREQ_BAUDRATE 8   /* lParam: baud rate (low 16 bits) */
#define SVRREQ_PARITY 9     /* lParam: parity code (low byte) */
#define SVRREQ_SHUTDOWN 11  /* posted by the client when its control is destroyed */
#define SVRREQ_REGISTER 12  /* lParam: client window in the low 16 bits */
#define SVRREQ_SETPROP 1047 /* lParam: block reference of a tagTAZUTX; property write */
#define SVRREQ_GETPROP 1048 /* lParam: block reference of a tagTAZUTX; property query */

/* Menu commands of the host, sent by the engine as WM_COMMAND. */
#define TAZU_CMD_CONNECT 256
#define TAZU_CMD_DISCONNECT 257

/* Last error codes (lUserError) and capture end codes, as they travel:
 * zero-extended 16 bits. The one definition of each. */
#define TAZU_ERR_NONE 0
#define TAZU_ERR_TIMEOUT 0xFFFF    /* -1: time-out */
#define TAZU_ERR_CLOSED 0xFFFE     /* -2: capture abandoned, server window closed */
#define TAZU_ERR_NORECORD 0xFFFD   /* -3: no server record (capture end code only) */
#define TAZU_ERR_BUFFERFULL 0xFFFC /* -4: capture buffer full */
#define TAZU_ERR_NOCONNECT 0xFFB0  /* -80: connection could not be opened */

/* The codes the service plug-ins of this system leave in lUserError, beside the
 * engine's own; they travel zero-extended like those (-88 arrives as 65448). */
#define TAZU_ERR_BUSY 0xFFAF          /* -81: the number was busy */
#define TAZU_ERR_NOCARRIER 0xFFAE     /* -82: the dial ended without a carrier */
#define TAZU_ERR_NODIALTONE 0xFFAD    /* -83: the modem heard no dial tone */
#define TAZU_ERR_NOANSWER 0xFFAC      /* -84: nobody answered the call */
#define TAZU_ERR_BADUSER 0xFFAB       /* -85: the host refused the user ID */
#define TAZU_ERR_BADPASSWORD 0xFFAA   /* -86: the host refused the password */
#define TAZU_ERR_LINELOST 0xFFA9      /* -87: the carrier was lost during the session */
#define TAZU_ERR_UNKNOWNSYMBOL 0xFFA8 /* -88: the quote service does not know the symbol */
#define TAZU_ERR_BADREPLY 0xFFA7      /* -89: a reply that could not be read */
#define TAZU_ERR_NOTONLINE 0xFFA6     /* -90: no session with the service */
#define TAZU_ERR_UNSUPPORTED 0xFFA5   /* -91: the plug-in does not offer this */
#define TAZU_ERR_NONUMBER 0xFFA4      /* -92: no phone number to dial */

/* ---- Properties of the client control ----
 *
 * A property's number is its position in the control's property list and the
 * wProp of every transaction about it; the engine serves 8 to 73, the control
 * keeps 74 to 77 to itself. */

/* clang-format off */
#define TAZU_PROP_CONNECT        8
#define TAZU_PROP_MODEMCOMMAND   9
#define TAZU_PROP_PASSTHRU       10
#define TAZU_PROP_USERNAME       11
#define TAZU_PROP_PASSWORD       12
#define TAZU_PROP_PHONENUMBER    13
#define TAZU_PROP_LOGIN          14
#define TAZU_PROP_LOGOUT         15
#define TAZU_PROP_MODEMINIT      16
#define TAZU_PROP_MODEMTERM      17
#define TAZU_PROP_MODEMHANGUP    18
#define TAZU_PROP_CAPTURE        19
#define TAZU_PROP_CAPTURESTRING  20
#define TAZU_PROP_BAUDRATE       21
#define TAZU_PROP_SERVICE        22
#define TAZU_PROP_STOCKSYMBOL    23
#define TAZU_PROP_STOCKQUOTE     24
#define TAZU_PROP_STOCKCLOSE     25
#define TAZU_PROP_STOCKOPEN      26
#define TAZU_PROP_STOCKHI        27
#define TAZU_PROP_STOCKLO        28
#define TAZU_PROP_STOCKVOLUME    29
#define TAZU_PROP_NEWSFIRST      30
#define TAZU_PROP_NEWSAVAILABLE  31
#define TAZU_PROP_NEWSHEADLINE   32
#define TAZU_PROP_NEWSNEXT       33
#define TAZU_PROP_NEWSSTORY      34
#define TAZU_PROP_MAILFIRST      35
#define TAZU_PROP_MAILAVAILABLE  36
#define TAZU_PROP_MAILSUBJ       37
#define TAZU_PROP_MAILMSG        38
#define TAZU_PROP_MAILNEXT       39
#define TAZU_PROP_PORT           40
#define TAZU_PROP_PARITY         41
#define TAZU_PROP_STOPBITS       42
#define TAZU_PROP_BYTESIZE       43
#define TAZU_PROP_PROVIDER       44
#define TAZU_PROP_MAILSENDTO     45
#define TAZU_PROP_MAILSENDSUBJ   46
#define TAZU_PROP_MAILSENDMSG    47
#define TAZU_PROP_MAILSEND       48
#define TAZU_PROP_LASTERROR      49
#define TAZU_PROP_CAPTUREINDEX   50
#define TAZU_PROP_RESETCAPTURE   51
#define TAZU_PROP_RESETERROR     52
#define TAZU_PROP_CAPTUREBUFFER  53
#define TAZU_PROP_STOCKBID       54
#define TAZU_PROP_STOCKASK       55
#define TAZU_PROP_STATE          56
#define TAZU_PROP_TIMEOUT        57
#define TAZU_PROP_LOGFILE        58
#define TAZU_PROP_WAIT           59
#define TAZU_PROP_NEWSSYMBOL     60
#define TAZU_PROP_ERRORHANGUP    61
#define TAZU_PROP_PRICESYMBOL    62
#define TAZU_PROP_PRICEDATESTART 63
#define TAZU_PROP_PRICEDATEEND   64
#define TAZU_PROP_PRICEPERIOD    65
#define TAZU_PROP_PRICEAVAILABLE 66
#define TAZU_PROP_PRICENEXT      67
#define TAZU_PROP_PRICEDATE      68
#define TAZU_PROP_PRICEVOLUME    69
#define TAZU_PROP_PRICEHI        70
#define TAZU_PROP_PRICELO        71
#define TAZU_PROP_PRICECLOSE     72
#define TAZU_PROP_PRICEFETCH     73
#define TAZU_PROP_BLOCK          74
#define TAZU_PROP_STOCKCHANGE    75
#define TAZU_PROP_TRANSID        76
#define TAZU_PROP_SERVERVISIBLE  77
/* clang-format on */

/* Property value types (the form platform's data type codes). */
#define TAZU_TYPE_STRING 1
#define TAZU_TYPE_SHORT 2   /* 16-bit signed */
#define TAZU_TYPE_LONG 3    /* 32-bit signed */
#define TAZU_TYPE_BOOLEAN 4 /* 16-bit; true is -1 */
#define TAZU_TYPE_REAL 7    /* 32-bit IEEE single precision */

/* Every property once: X(number, Name, type, carriesText), in number order.
 * carriesText is 1 when a write carries a request string or a query answers a
 * reply string. */
#define TAZU_PROPERTY_TABLE(X)                                        \
    X(TAZU_PROP_CONNECT, Connect, TAZU_TYPE_BOOLEAN, 0)               \
    X(TAZU_PROP_MODEMCOMMAND, ModemCommand, TAZU_TYPE_STRING, 1)      \
    X(TAZU_PROP_PASSTHRU, PassThru, TAZU_TYPE_STRING, 1)              \
    X(TAZU_PROP_USERNAME, Username, TAZU_TYPE_STRING, 1)              \
    X(TAZU_PROP_PASSWORD, Password, TAZU_TYPE_STRING, 1)              \
    X(TAZU_PROP_PHONENUMBER, PhoneNumber, TAZU_TYPE_STRING, 1)        \
    X(TAZU_PROP_LOGIN, Login, TAZU_TYPE_BOOLEAN, 0)                   \
    X(TAZU_PROP_LOGOUT, Logout, TAZU_TYPE_BOOLEAN, 0)                 \
    X(TAZU_PROP_MODEMINIT, ModemInit, TAZU_TYPE_STRING, 1)            \
    X(TAZU_PROP_MODEMTERM, ModemTerm, TAZU_TYPE_STRING, 1)            \
    X(TAZU_PROP_MODEMHANGUP, ModemHangUp, TAZU_TYPE_STRING, 1)        \
    X(TAZU_PROP_CAPTURE, Capture, TAZU_TYPE_BOOLEAN, 0)               \
    X(TAZU_PROP_CAPTURESTRING, CaptureString, TAZU_TYPE_STRING, 1)    \
    X(TAZU_PROP_BAUDRATE, BaudRate, TAZU_TYPE_LONG, 0)                \
    X(TAZU_PROP_SERVICE, Service, TAZU_TYPE_SHORT, 0)                 \
    X(TAZU_PROP_STOCKSYMBOL, StockSymbol, TAZU_TYPE_STRING, 1)        \
    X(TAZU_PROP_STOCKQUOTE, StockQuote, TAZU_TYPE_REAL, 0)            \
    X(TAZU_PROP_STOCKCLOSE, StockClose, TAZU_TYPE_REAL, 0)            \
    X(TAZU_PROP_STOCKOPEN, StockOpen, TAZU_TYPE_REAL, 0)              \
    X(TAZU_PROP_STOCKHI, StockHi, TAZU_TYPE_REAL, 0)                  \
    X(TAZU_PROP_STOCKLO, StockLo, TAZU_TYPE_REAL, 0)                  \
    X(TAZU_PROP_STOCKVOLUME, StockVolume, TAZU_TYPE_LONG, 0)          \
    X(TAZU_PROP_NEWSFIRST, NewsFirst, TAZU_TYPE_BOOLEAN, 0)           \
    X(TAZU_PROP_NEWSAVAILABLE, NewsAvailable, TAZU_TYPE_BOOLEAN, 0)   \
    X(TAZU_PROP_NEWSHEADLINE, NewsHeadline, TAZU_TYPE_STRING, 1)      \
    X(TAZU_PROP_NEWSNEXT, NewsNext, TAZU_TYPE_BOOLEAN, 0)             \
    X(TAZU_PROP_NEWSSTORY, NewsStory, TAZU_TYPE_STRING, 1)            \
    X(TAZU_PROP_MAILFIRST, MailFirst, TAZU_TYPE_BOOLEAN, 0)           \
    X(TAZU_PROP_MAILAVAILABLE, MailAvailable, TAZU_TYPE_BOOLEAN, 0)   \
    X(TAZU_PROP_MAILSUBJ, MailSubj, TAZU_TYPE_STRING, 1)              \
    X(TAZU_PROP_MAILMSG, MailMsg, TAZU_TYPE_STRING, 1)                \
    X(TAZU_PROP_MAILNEXT, MailNext, TAZU_TYPE_BOOLEAN, 0)             \
    X(TAZU_PROP_PORT, Port, TAZU_TYPE_SHORT, 0)                       \
    X(TAZU_PROP_PARITY, Parity, TAZU_TYPE_SHORT, 0)                   \
    X(TAZU_PROP_STOPBITS, StopBits, TAZU_TYPE_SHORT, 0)               \
    X(TAZU_PROP_BYTESIZE, ByteSize, TAZU_TYPE_SHORT, 0)               \
    X(TAZU_PROP_PROVIDER, Provider, TAZU_TYPE_STRING, 1)              \
    X(TAZU_PROP_MAILSENDTO, MailSendTo, TAZU_TYPE_STRING, 1)          \
    X(TAZU_PROP_MAILSENDSUBJ, MailSendSubj, TAZU_TYPE_STRING, 1)      \
    X(TAZU_PROP_MAILSENDMSG, MailSendMsg, TAZU_TYPE_STRING, 1)        \
    X(TAZU_PROP_MAILSEND, MailSend, TAZU_TYPE_BOOLEAN, 0)             \
    X(TAZU_PROP_LASTERROR, LastError, TAZU_TYPE_LONG, 0)              \
    X(TAZU_PROP_CAPTUREINDEX, CaptureIndex, TAZU_TYPE_SHORT, 0)       \
    X(TAZU_PROP_RESETCAPTURE, ResetCapture, TAZU_TYPE_BOOLEAN, 0)     \
    X(TAZU_PROP_RESETERROR, ResetError, TAZU_TYPE_BOOLEAN, 0)         \
    X(TAZU_PROP_CAPTUREBUFFER, CaptureBuffer, TAZU_TYPE_STRING, 1)    \
    X(TAZU_PROP_STOCKBID, StockBid, TAZU_TYPE_REAL, 0)                \
    X(TAZU_PROP_STOCKASK, StockAsk, TAZU_TYPE_REAL, 0)                \
    X(TAZU_PROP_STATE, State, TAZU_TYPE_SHORT, 0)                     \
    X(TAZU_PROP_TIMEOUT, Timeout, TAZU_TYPE_SHORT, 0)                 \
    X(TAZU_PROP_LOGFILE, LogFile, TAZU_TYPE_STRING, 1)                \
    X(TAZU_PROP_WAIT, Wait, TAZU_TYPE_LONG, 0)                        \
    X(TAZU_PROP_NEWSSYMBOL, NewsSymbol, TAZU_TYPE_STRING, 1)          \
    X(TAZU_PROP_ERRORHANGUP, ErrorHangup, TAZU_TYPE_BOOLEAN, 0)       \
    X(TAZU_PROP_PRICESYMBOL, PriceSymbol, TAZU_TYPE_STRING, 1)        \
    X(TAZU_PROP_PRICEDATESTART, PriceDateStart, TAZU_TYPE_STRING, 1)  \
    X(TAZU_PROP_PRICEDATEEND, PriceDateEnd, TAZU_TYPE_STRING, 1)      \
    X(TAZU_PROP_PRICEPERIOD, PricePeriod, TAZU_TYPE_SHORT, 0)         \
    X(TAZU_PROP_PRICEAVAILABLE, PriceAvailable, TAZU_TYPE_BOOLEAN, 0) \
    X(TAZU_PROP_PRICENEXT, PriceNext, TAZU_TYPE_BOOLEAN, 0)           \
    X(TAZU_PROP_PRICEDATE, PriceDate, TAZU_TYPE_STRING, 1)            \
    X(TAZU_PROP_PRICEVOLUME, PriceVolume, TAZU_TYPE_LONG, 0)          \
    X(TAZU_PROP_PRICEHI, PriceHi, TAZU_TYPE_REAL, 0)                  \
    X(TAZU_PROP_PRICELO, PriceLo, TAZU_TYPE_REAL, 0)                  \
    X(TAZU_PROP_PRICECLOSE, PriceClose, TAZU_TYPE_REAL, 0)            \
    X(TAZU_PROP_PRICEFETCH, PriceFetch, TAZU_TYPE_BOOLEAN, 0)         \
    X(TAZU_PROP_BLOCK, Block, TAZU_TYPE_BOOLEAN, 0)                   \
    X(TAZU_PROP_STOCKCHANGE, StockChange, TAZU_TYPE_REAL, 0)          \
    X(TAZU_PROP_TRANSID, TransID, TAZU_TYPE_SHORT, 0)                 \
    X(TAZU_PROP_SERVERVISIBLE, ServerVisible, TAZU_TYPE_BOOLEAN, 0)

#pragma pack(push, 1)

/* Transaction record, 8 bytes, allocated zero-filled in the request heap. */
typedef struct tagTAZUTX {
    uint16_t wID;   /* always 0 */
    uint16_t wProp; /* property number of the client control */
    int32_t lData;  /* number written, block reference of the request string, or 0 */
} tagTAZUTX;

/* Write descriptor passed with SVRREQ_WRITE; valid while that request is handled. */
typedef struct tagCOMMWRITE {
    int16_t sLen;        /* number of bytes to write */
    const char* lpBlock; /* first byte to write */
} tagCOMMWRITE;

#define TAZU_CAPTURE_SIZE 24576 /* bytes of the capture buffer */
#define TAZU_FIELD_SIZE 20      /* modem strings, phone number */
#define TAZU_CAPTURE_SLOTS 5    /* capture-string slots of the control */
#define TAZU_CAPTURE_SLOT_SIZE 40

/* A plug-in's sign-in state; neither the engine nor the host touches one. */
typedef struct tagTAZUSVC {
    uint16_t wSIState;
    char szUsername[20];
    char szPassword[20];
} tagTAZUSVC;

/* Any entry of a bound plug-in, stored untyped; the adapters call it with its own type. */
typedef void (*TAZUPROC)(void);
struct tagTAZU;
typedef uint16_t (*TAZUOUTPROC)(struct tagTAZU* lpTazu, const char* lpBlock, int16_t sLen);

/* The state of one server: modem line, capture, time-out, bound plug-in, windows.
 * One per host, initialised by InitTazu; everybody works on it through its address. */
typedef struct tagTAZU {
    char szModemInit[TAZU_FIELD_SIZE];
    char szModemTerm[TAZU_FIELD_SIZE];
    char szModemHangUp[TAZU_FIELD_SIZE];
    char szPhoneNumber[TAZU_FIELD_SIZE];
    char lpCapture[TAZU_CAPTURE_SIZE];
    char* lpCur;    /* the NUL that ends the captured text */
    char** lpCatch; /* expected strings of the running capture */
    TAZUPROC lpCatchProc;
    int16_t bIsCapturing;
    int16_t bIsConnected;
    uint16_t wNumCatch;
    uint16_t wCatchNum; /* outcome of the latest capture */
    int16_t bNoPeek;    /* direct-read mode */
    uint16_t wCaptureIndex;
    char* alpszCapture[TAZU_CAPTURE_SLOTS];
    uint32_t dwMaxTime; /* time-out, seconds */
    uint32_t dwCurTime; /* tick at which the current wait started */
    uint32_t dwTimer;   /* tick of the last poll request */
    HWND hCtlWnd;
    uint16_t wState;
    uint16_t lUserError;
    uint16_t wMem; /* reply heap */
    uint16_t wHeap;
    uint16_t hTTYGbl;
    uint16_t hSvcDLL; /* bound plug-in, 0 when none */
    TAZUPROC lpfnStockSymbol;
    TAZUPROC lpfnUsername;
    TAZUPROC lpfnPassword;
    TAZUPROC lpfnPhoneNumber;
    TAZUPROC lpfnLogin;
    TAZUPROC lpfnLogout;
    TAZUPROC lpfnModemInit;
    TAZUPROC lpfnModemTerm;
    TAZUPROC lpfnModemHangUp;
    TAZUPROC lpfnInitSvc;
    TAZUPROC lpfnTermSvc;
    TAZUPROC lpfnStock;
    TAZUPROC lpfnNewsIntl;
    TAZUPROC lpfnNewsNatl;
    TAZUPROC lpfnNewsHead;
    TAZUPROC lpfnNewsAvailable;
    TAZUPROC lpfnNewsStory;
    TAZUPROC lpfnNewsMore;
    TAZUPROC lpfnNewsNext;
    TAZUPROC lpfnMailSendTo;
    TAZUPROC lpfnMailSendSubj;
    TAZUPROC lpfnMailSendBody;
    TAZUPROC lpfnMailSend;
    TAZUPROC lpfnMailAvailable;
    TAZUPROC lpfnMailSubj;
    TAZUPROC lpfnMailBody;
    TAZUPROC lpfnMailNext;
    TAZUPROC lpfnNewsEntertain;
    TAZUPROC lpfnNewsBusiness;
    TAZUPROC lpfnNewsSymbol;
    TAZUPROC lpfnTrendSymbol;
    TAZUPROC lpfnTrendPeriod;
    TAZUPROC lpfnTrendStartDate;
    TAZUPROC lpfnTrendEndDate;
    TAZUPROC lpfnTrendDate;
    TAZUPROC lpfnTrendHi;
    TAZUPROC lpfnTrendLo;
    TAZUPROC lpfnTrendClose;
    TAZUPROC lpfnTrendVolume;
    TAZUPROC lpfnTrendAvailable;
    TAZUPROC lpfnTrendNext;
    TAZUPROC lpfnTrendFetch;
    uint16_t hLogFile;
    TAZUOUTPROC lpfnOutProc;
    HWND hTTY; /* the server window */
    HWND hCli; /* the client window, 0 until it registers */
    int16_t* lpbBlock;
    int16_t iComm; /* device read directly in direct-read mode */
    uint16_t wBaudRate;
    uint8_t bPort;
    uint8_t bByteSize;
    uint8_t bFlowCtrl;
    uint8_t bParity;
    uint8_t bStopBits;
    uint16_t wSvc;
    tagTAZUSVC* lpTazuSvc;
} tagTAZU;

#pragma pack(pop)

/* ---- Plug-in entries ---- */

/* Function types of the entries. Each takes the server state first and answers
 * 16 bits; the engine ignores the answer unless the type says otherwise. */

/* No argument. NewsAvailable answers non-zero when an item waits; NewsMore,
 * MailAvailable, MailSubj, MailBody and MailNext are looked up but never called. */
typedef uint16_t TAZUENTRY_VOID(tagTAZU* lpTazu);
/* A text, valid only during the call. */
typedef uint16_t TAZUENTRY_TEXT(tagTAZU* lpTazu, const char* lpszText);
/* A 32-bit value. */
typedef uint16_t TAZUENTRY_LONG(tagTAZU* lpTazu, int32_t lValue);
/* The reply heap: InitSvc (once, after binding), TermSvc (once, before release). */
typedef uint16_t TAZUENTRY_HEAP(tagTAZU* lpTazu, uint16_t wMem, uint16_t wHeap);
/* Sets *lplpszText to a text the plug-in owns and answers non-zero; 0 means no text. */
typedef uint16_t TAZUENTRY_GETTEXT(tagTAZU* lpTazu, const char** lplpszText);
/* Stores a flag, non-zero when an item waits. */
typedef uint16_t TAZUENTRY_GETFLAG(tagTAZU* lpTazu, int16_t* lpbFlag);
/* Stores a real. */
typedef uint16_t TAZUENTRY_GETREAL(tagTAZU* lpTazu, float* lpfValue);
/* Stores a 32-bit value. */
typedef uint16_t TAZUENTRY_GETLONG(tagTAZU* lpTazu, int32_t* lplValue);
/* The symbol, then where to store last, close (or bid), open (or ask), high,
 * low, bid, ask and volume, in that order; all eight must be stored. */
typedef uint16_t TAZUENTRY_STOCK(tagTAZU* lpTazu, const char* lpszSymbol, float* pfLast,
                                 float* pfCloseBid, float* pfOpenAsk, float* pfHi, float* pfLo,
                                 float* pfBid, float* pfAsk, int32_t* plVol);

/* Pointers to them, as the engine calls them. */
typedef TAZUENTRY_VOID* TAZUFNVOID;
typedef TAZUENTRY_TEXT* TAZUFNTEXT;
typedef TAZUENTRY_LONG* TAZUFNLONG;
typedef TAZUENTRY_HEAP* TAZUFNHEAP;
typedef TAZUENTRY_GETTEXT* TAZUFNGETTEXT;
typedef TAZUENTRY_GETFLAG* TAZUFNGETFLAG;
typedef TAZUENTRY_GETREAL* TAZUFNGETREAL;
typedef TAZUENTRY_GETLONG* TAZUFNGETLONG;
typedef TAZUENTRY_STOCK* TAZUFNSTOCK;
/* A 16-bit value (toolkit operations called through FNWORD). */
typedef uint16_t (*TAZUFNWORD)(tagTAZU* lpTazu, uint16_t wValue);

/* The 42 entries a plug-in exports, in the order the engine resolves them:
 * X(Name, KIND), the entry's type being TAZUENTRY_<KIND> and its slot in the
 * server state lpfn<Name>. */
#define TAZU_PLUGIN_ENTRIES(X) \
    X(StockSymbol, STOCK)      \
    X(Username, TEXT)          \
    X(Password, TEXT)          \
    X(PhoneNumber, TEXT)       \
    X(Login, VOID)             \
    X(Logout, VOID)            \
    X(ModemInit, TEXT)         \
    X(ModemTerm, TEXT)         \
    X(ModemHangUp, TEXT)       \
    X(Stock, VOID)             \
    X(NewsNatl, VOID)          \
    X(NewsIntl, VOID)          \
    X(NewsHead, GETTEXT)       \
    X(NewsAvailable, VOID)     \
    X(NewsStory, GETTEXT)      \
    X(NewsMore, VOID)          \
    X(NewsNext, VOID)          \
    X(MailSendTo, TEXT)        \
    X(MailSendSubj, TEXT)      \
    X(MailSendBody, TEXT)      \
    X(MailSend, VOID)          \
    X(InitSvc, HEAP)           \
    X(TermSvc, HEAP)           \
    X(MailAvailable, VOID)     \
    X(MailSubj, VOID)          \
    X(MailBody, VOID)          \
    X(MailNext, VOID)          \
    X(NewsEntertain, VOID)     \
    X(NewsBusiness, VOID)      \
    X(NewsSymbol, TEXT)        \
    X(TrendSymbol, TEXT)       \
    X(TrendPeriod, LONG)       \
    X(TrendStartDate, TEXT)    \
    X(TrendEndDate, TEXT)      \
    X(TrendDate, GETTEXT)      \
    X(TrendHi, GETREAL)        \
    X(TrendLo, GETREAL)        \
    X(TrendClose, GETREAL)     \
    X(TrendVolume, GETLONG)    \
    X(TrendAvailable, GETFLAG) \
    X(TrendNext, VOID)         \
    X(TrendFetch, VOID)

/* A plug-in that defines TAZU_DECLARE_PLUGIN_ENTRIES before including this header
 * gets its 42 entries declared, exported, so the compiler checks its definitions. */
#ifdef TAZU_DECLARE_PLUGIN_ENTRIES
#define TAZU_DECLARE_ENTRY(name, kind) TAZU_EXPORT TAZUENTRY_##kind name;
TAZU_PLUGIN_ENTRIES(TAZU_DECLARE_ENTRY)
#undef TAZU_DECLARE_ENTRY
#endif

/* ---- Shared segment heap ---- */

/* A heap is a segment shared by every process of the session and named by a 16-bit
 * selector; its memory handle is the same name. A block's handle is its offset in
 * the segment, so the block reference selector << 16 | handle names the block in
 * every process; IMEMRESOLVE turns it into an address in the calling process.
 * Blocks are zero-filled and never move. Every result is 1 (done) or 0. */

/** Creates a heap of wSize bytes and writes its memory handle and selector. 0 and
 *  nothing written when wSize is 0 or an out-pointer is null; 0 and both written 0
 *  when wSize is too small for a heap (below 55 bytes). */
TAZU_EXPORT uint16_t IMEMINITHEAP(uint16_t* pwMem, uint16_t* pwHeap, uint16_t wSize);
/** Allocates a zero-filled block of wSize bytes and writes its handle, 0 when the
 *  heap is full (or gone); 1 if a block was obtained. */
TAZU_EXPORT uint16_t IMEMALLOC(uint16_t wHeap, uint16_t* hMem, uint16_t wSize);
/** Writes the address of block hMem in this process; 0 and the out value untouched
 *  when the pair names no allocated block. */
TAZU_EXPORT uint16_t IMEMLOCK(uint16_t wHeap, uint16_t hMem, void** plpMem);
/** Releases a lock (blocks are fixed, so nothing moves). 0 when wHeap is 0, else 1. */
TAZU_EXPORT uint16_t IMEMUNLOCK(uint16_t wHeap, uint16_t hMem);
/** Frees block hMem; a handle that names no allocated block changes nothing.
 *  0 when wHeap is 0, else 1. */
TAZU_EXPORT uint16_t IMEMFREE(uint16_t wHeap, uint16_t hMem);
/** Destroys the heap and with it every block, for every process at once. Always 1. */
TAZU_EXPORT uint16_t IMEMKILLHEAP(uint16_t wMem);
/** The address in this process of the block a reference names (mapping its heap on
 *  first use), null when it names no allocated block of a live heap. */
TAZU_EXPORT void* IMEMRESOLVE(uint32_t lpRef);

/* ---- Transactions and replies ---- */

/* The engine's operations on transaction records and request strings (LockTx,
 * UnlockTx, LockTxString, UnlockTxString, FreeTxString, FreeTx) and on the staged
 * reply (ReturnLong, ReturnErr, ReturnString) are internal to the engine and not
 * exported: see engine/transaction.h and engine/reply.h. A plug-in hands texts back
 * through its own text entries, which the engine copies into reply strings. */

/* ---- Dispatcher, binding and adapters ---- */

/* The engine's window procedure: the host passes it every message it does not
 * handle itself. Property writes and queries of the client control arrive as
 * WM_SVRREQUEST with SVRREQ_SETPROP or SVRREQ_GETPROP and the block reference of
 * a transaction record; guards are judged on the state of the moment, so a
 * request that arrives nested inside a waiting action meets the line busy.
 * Writes answer 0; queries the reply value or 0; close and destruction end a running capture with
 * -2 (when connected) and end the plug-in, then get the default processing, as does every other
 * message but WM_SVRREQUEST, whose other sub-codes answer 0. */
TAZU_EXPORT int32_t TAZUWINDOWPROC(tagTAZU* lpTazu, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/* Loads lpszDLL, fills the 42 slots and calls InitSvc(lpTazu, wMem, wHeap).
 * 1 bound; 0 when the library cannot be loaded or lacks an entry (the lookup
 * stops at the first missing one, the binding is emptied and the library that
 * lacked it released again). A plug-in bound before is overwritten, not ended. */
TAZU_EXPORT uint16_t DYNLINK(tagTAZU* lpTazu, const char* lpszDLL);
/* Nulls every entry slot but lpfnTermSvc and sets hSvcDLL to 0; the library is
 * not released. Always 0. */
TAZU_EXPORT uint16_t DYNLINKERR(tagTAZU* lpTazu);
/* When a plug-in is bound: calls its TermSvc(lpTazu, wMem, wHeap), then releases
 * its library (after the outermost running plug-in call, if any). The slots keep
 * their values. */
TAZU_EXPORT void FREELINK(tagTAZU* lpTazu);

/* Call adapters: take the block reference lp of a transaction record, call lpfn
 * (skipped when null) with the record's value and free the record (and string). */
/* Calls lpfn(lpTazu, request string) and frees string and record. 1 when record
 * and string could be locked; 0 when not (a record whose string cannot be locked
 * is still freed, the string is not touched). */
TAZU_EXPORT uint16_t FNSTRING(tagTAZU* lpTazu, uint32_t lp, TAZUFNTEXT lpfn);
/* Calls lpfn(lpTazu, lData) and frees the record. 1 when called; 0 when lpfn is
 * null (the record is freed) or the record cannot be locked. */
TAZU_EXPORT uint16_t FNLONG(tagTAZU* lpTazu, uint32_t lp, TAZUFNLONG lpfn);
/* As FNLONG with the low 16 bits of lData. */
TAZU_EXPORT uint16_t FNWORD(tagTAZU* lpTazu, uint32_t lp, TAZUFNWORD lpfn);
/* As FNLONG without argument. */
TAZU_EXPORT uint16_t FNVOID(tagTAZU* lpTazu, uint32_t lp, TAZUFNVOID lpfn);
/* Calls lpfn(lpTazu, request string, the eight targets) and frees string and
 * record (both also when lpfn is null). 1 when called, else 0. */
TAZU_EXPORT uint16_t FNSTOCK(tagTAZU* lpTazu, uint32_t lp, TAZUFNSTOCK lpfn, float* pfLast,
                             float* pfCloseBid, float* pfOpenAsk, float* pfHi, float* pfLo,
                             float* pfBid, float* pfAsk, int32_t* plVol);
/* Asks lpfn for a text and stages it as a reply string for hCliWnd. Answers the
 * staged block reference; 0 when lpfn is null, answers 0, gives no text, or the
 * reply string cannot be made. */
TAZU_EXPORT int32_t TEXTPROC(tagTAZU* lpTazu, HWND hCliWnd, uint16_t wProp, TAZUFNGETTEXT lpfn);
/* Writes the text to the line as it is (no line end) with SEND, in pieces when
 * it is longer than SEND's 16-bit count. Always 0. */
TAZU_EXPORT int32_t SENDSTR(tagTAZU* lpTazu, const char* lpszSend);
/* Closes a log file still open from an earlier write, then creates (empties) the
 * file named by lpszFile, private to the user, and keeps its descriptor in
 * hLogFile; 0 when the name is refused or the file cannot be created. Always 0. */
TAZU_EXPORT int32_t LOGFILE(tagTAZU* lpTazu, const char* lpszFile);
/* The library's second start-up entry. Always 1. */
TAZU_EXPORT uint16_t INIT0(void);

/* ---- Connection toolkit ---- */

/* Port settings and connection. Results: 1 done, 0 not done. */
/* Opens (bConnect non-zero) or closes (0) the line through the host window.
 * Open: 1 at once when already connected; 0 without host window; 0 and
 * lUserError -80 when the host refuses (bIsConnected unchanged); else sets
 * bIsConnected and wState to 1, flushes the host window's queue, returns 1.
 * Close: sends Disconnect even when not connected, clears bIsConnected,
 * sets wState 1, returns 1. */
TAZU_EXPORT uint16_t CONNECT(tagTAZU* lpTazu, uint16_t bConnect);
/* Hands the host a rate (bps below 0xFF00, or a CBR_ code) for its next open.
 * 0 without host window, else 1. */
TAZU_EXPORT uint16_t BAUDRATE(tagTAZU* lpTazu, uint16_t wValue);
/* Hands the host a port number (1 = COM1) for its next open. 0 without host window, else 1. */
TAZU_EXPORT uint16_t PORT(tagTAZU* lpTazu, uint16_t wValue);
/* Hands the host a parity code (0 none .. 4 space). 0 without host window, else 1. */
TAZU_EXPORT uint16_t PARITY(tagTAZU* lpTazu, uint16_t wValue);
/* Hands the host a stop-bits code (0 one, 1 one and a half, 2 two). 0 without host window, else 1.
 */
TAZU_EXPORT uint16_t STOPBITS(tagTAZU* lpTazu, uint16_t wValue);
/* Hands the host the data bits per character. 0 without host window, else 1. */
TAZU_EXPORT uint16_t BYTESIZE(tagTAZU* lpTazu, uint16_t wValue);
/* 1 when the line is connected, no capture is looking for its strings and no
 * hang-up runs, else 0. */
TAZU_EXPORT uint16_t SVRAVAILABLE(tagTAZU* lpTazu);
/* Ends the bound plug-in (its TermSvc, then unloading) and clears the binding. Always 1. */
TAZU_EXPORT uint16_t FREECONNECTOR(tagTAZU* lpTazu);
/* Posts WM_SVRCOMPLETE (lParam lRtc) to the client window. 1 when posted; 0 when
 * there is no client window or the post failed. */
TAZU_EXPORT uint16_t COMPLETE(tagTAZU* lpTazu, int32_t lRtc);
/* Copies S to D forwards with its terminating zero (D may lie before S in the
 * same text). Returns the characters copied without the zero; 0 for null arguments. */
TAZU_EXPORT uint16_t SAFESTRMOVEBACK(char* D, const char* S);

/* Capture engine. End codes: index found, or TAZU_ERR_TIMEOUT, _CLOSED,
 * _NORECORD, _BUFFERFULL. */
/* Appends a received block (logged first, whole), turns zero bytes into blanks
 * and, while a capture runs, ends it at the lowest-index expected string found
 * anywhere in the text. A block that does not fit is dropped whole and ends the
 * capture with -4. A null block or negative length counts as empty. Always 0. */
TAZU_EXPORT uint16_t OUTPROC(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen);
/* Runs a capture without a prompt: ends a running one (emptying the buffer),
 * starts the clock, tests the text already there, then waits while dispatching
 * messages (or reading iComm itself when bNoPeek) until an expected string is
 * found or a failure code is set. Failure codes go to lUserError and close the
 * log file; the line stays up (POSTCONNECTERR hangs it up). Returns the index
 * found, TAZU_ERR_TIMEOUT, _CLOSED or _BUFFERFULL; _NORECORD without record. */
TAZU_EXPORT uint16_t STARTCAPTURE(tagTAZU* lpTazu, char** szToCatch, uint16_t wNumCatch);
/* As STARTCAPTURE, and the text must also end with the prompt's first character
 * (blanks, tabs, CR and LF after it skipped); null or "" for no prompt. */
TAZU_EXPORT uint16_t STARTPROMPTCAPTURE(tagTAZU* lpTazu, char** szToCatch, uint16_t wNumCatch,
                                        const char* lpszPrompt);
/* Stops looking for the expected strings (bIsCapturing 0). */
TAZU_EXPORT void ENDCAPTURE(tagTAZU* lpTazu);
/* Empties the capture buffer. */
TAZU_EXPORT void CLEARCAPTURE(tagTAZU* lpTazu);

/* Modem conversation. */
/* Flushes the host window's queue, then asks the host to write sLen bytes as
 * they are. 0 (nothing written) without record, while not connected, or for a
 * negative length; else the host's answer (0). */
TAZU_EXPORT int32_t SEND(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen);
/* Sends lpszToSend (when not null), then captures lpszToCapture. 1 when it came;
 * 0 when the wait failed and the line was hung up. The buffer is left as it is. */
TAZU_EXPORT uint16_t SENDCAPTURE(tagTAZU* lpTazu, const char* lpszToSend,
                                 const char* lpszToCapture);
/* As SENDCAPTURE, with a prompt that must end the text. */
TAZU_EXPORT uint16_t SENDPROMPTCAPTURE(tagTAZU* lpTazu, const char* lpszToSend,
                                       const char* lpszToCapture, const char* lpszPrompt);
/* Sends the command with CR LF and waits for "OK\r\n", then empties the buffer
 * and waits half a second. 1 when confirmed; 0 for a null or too long (over 252)
 * command, nothing sent, or when the wait failed and the line was hung up. A
 * line that has brought no byte since it was opened is closed instead, without
 * the hang-up's escape and waits: no modem heard the command. */
TAZU_EXPORT uint16_t MODEMCOMMAND(tagTAZU* lpTazu, const char* szCmd);
/* Sends "ATDT", waits for its echo, sends the number with CR LF and waits for
 * CONNECT (0), BUSY (1) or NO CARRIER (2), left in wCatchNum; empties the buffer.
 * 1 for any of the three; 0 for a null or too long number, or a failed wait
 * (the line is then hung up). */
TAZU_EXPORT uint16_t DIAL(tagTAZU* lpTazu, const char* szPhone);
/* Drains the port, sends szModemTerm, waits 4 s for "OK", issues szModemHangUp
 * and closes the line; the caller's time-out is restored on every path that
 * changed it. When the modem's last result said it is offline (BUSY, NO
 * CARRIER, NO DIALTONE, NO ANSWER) and nothing was sent since, it is in command
 * mode: szModemHangUp goes out alone, without the escape and its waits.
 * 1 when the modem confirmed the hang-up command; 0 without terminal record
 * (nothing done), when a wait failed (line closed anyway), or when called
 * inside a hang-up already in progress (nothing done: the outer one closes). */
TAZU_EXPORT uint16_t HANGUP(tagTAZU* lpTazu);
/* For a failure code (-1, -2, -4) hangs up and returns 1; else 0. */
TAZU_EXPORT uint16_t POSTCONNECTERR(tagTAZU* lpTazu, uint16_t wRet);

/* Timer, time-outs and waiting. */
/* Starts the capture clock: dwCurTime = now. */
TAZU_EXPORT void RESETTIMER(tagTAZU* lpTazu);
/* The library exports this function under two names, TAZU_TIMERPROC and its old
 * name TIMERPROC; the platform's timer-procedure type holds the old name in the
 * programs of this system, so code calls it as TAZU_TIMERPROC. */
/* Sends the host WM_SVRPOLL when more than 1000 ms passed since the last one and
 * ends the running capture with -1 when more than dwMaxTime seconds passed
 * since dwCurTime. */
TAZU_EXPORT void TAZU_TIMERPROC(tagTAZU* lpTazu);
/* Sets the capture time-out in seconds. */
TAZU_EXPORT void SETTIMEOUT(tagTAZU* lpTazu, uint32_t dwSecs);
/* Stores the capture time-out in seconds at dwSecs. Always 1. */
TAZU_EXPORT uint16_t GETTIMEOUT(tagTAZU* lpTazu, uint32_t* dwSecs);
/* Dispatches every message of the task for dwMsec milliseconds, blocking while
 * none is waiting; ends early at the quit message, which stays for the main
 * loop. Looks at no capture or time-out. */
TAZU_EXPORT void WAIT(tagTAZU* lpTazu, uint32_t dwMsec);
/* Dialog procedure for plug-ins' dialogs: initialisation answers 0; any command
 * ends (destroys) the dialog and answers 1; everything else answers 1. */
TAZU_EXPORT uint16_t TAZUDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

/* ---- Parsers ---- */

/* Parsers for the quote and news texts a service sends, as they lie in the capture
 * buffer. White space is blank, tab, CR and LF; positions returned point into the
 * text given. Numbers are read with a decimal point whatever the locale. Tokens
 * longer than the parsers' fields (5 characters for a numerator or denominator,
 * 9 for a whole number or volume) are cut for their value, never overrun. */

#pragma pack(push, 1)
/* One numbered item of a headline list, 82 bytes; records follow without gaps. */
typedef struct tagHEADLINE {
    uint16_t wIndex;     /* the item's number as listed (low 16 bits) */
    char szHeadline[80]; /* the item's text, at most 79 characters */
} tagHEADLINE;
#pragma pack(pop)

/* The first position that is not white space (possibly the zero); null for null. */
TAZU_EXPORT char* SKIPBLANKS(char* szQuote);
/* 1 when the first token is decimal digits followed by white space (a number that
 * ends the text does not count), else 0; 0 for a null text. */
TAZU_EXPORT uint16_t ISINT(char* szQuote);
/* 1 when the first token is decimal digits up to a slash, else 0. */
TAZU_EXPORT uint16_t ISFRAC(char* szQuote);
/* Turns both texts to upper case in place and returns the symbol's second
 * occurrence in the text (the first is the echo of the request); null when there
 * is none, and for a null or empty symbol. */
TAZU_EXPORT char* SKIPFIRSTSYM(char* szQuote, char* szSym);
/* Walks up to c, a carriage return or the end of the text, copies what it passed
 * to szGot (when not null; the caller makes it large enough) and ends it with a
 * zero, stores the count at pw. 1 when stopped by c or a carriage return, 0 at the end. */
TAZU_EXPORT uint16_t GETTIL(char* szQuote, char c, char* szGot, uint16_t* pw);
/* Stores at pw the number of gaps of two or more blanks before the line's end
 * (a gap that runs over the line end carries on into the next line). Always 1. */
TAZU_EXPORT uint16_t COUNTITEMS(char* szQuote, uint16_t* pw);
/* Reads numerator/denominator ending in a blank or carriage return and stores the
 * quotient, or kNoFraction when the slash or the denominator's end is missing or
 * the denominator is 0. Returns the characters examined: numerator, slash and
 * denominator (numerator and one more when there is no slash). */
TAZU_EXPORT uint16_t GETFRAC(char* szQuote, float* pf);
/* Reads a number (a decimal point allowed) ending in a blank or carriage return
 * after leading white space, stores it and returns the characters consumed; 0 and
 * nothing stored when the text ends first. */
TAZU_EXPORT uint16_t GETINT(char* szQuote, float* pf);
/* Reads a volume starting (after white space) with a digit, up to white space or
 * the end; stores its leading digits and returns the position that ended it.
 * Null and nothing stored when it does not start with a digit. */
TAZU_EXPORT char* GETQUOTELONG(char* szQuote, int32_t* plVal);
/* Reads a price (a fraction, a number, or a whole number, one blank and a
 * fraction) starting (after white space) with a digit; stores it and returns the
 * position just after it. A price that ends a line or the text is its whole part;
 * a fraction that cannot be read after a whole part leaves the whole part alone.
 * Null and nothing stored when it does not start with a digit. */
TAZU_EXPORT char* GETQUOTEVAL(char* szQuote, float* pfVal);
/* Reads one line "number, white space, text, CR [LF]": stores the number's low 16
 * bits at pwNum, copies the text cut to wTopicLen - 1 characters into szTopic (with
 * wTopicLen 0 nothing is written there) and the next line's position at
 * pszNewLine. 0 when the line is not a numbered item or has no carriage return
 * (pszNewLine is then untouched; pwNum may have been stored). */
TAZU_EXPORT uint16_t GETLISTITEM(char* szBlock, uint16_t* pwNum, char* szTopic, uint16_t wTopicLen,
                                 char** pszNewLine);
/* Fills up to wNumHeadlines records from consecutive numbered lines, stopping at
 * the first line that is not one, and stores how many were filled at pwNumItems.
 * 1, or 0 (nothing stored) when wNumHeadlines is 0. */
TAZU_EXPORT uint16_t GETHEADLINELIST(uint16_t wNumHeadlines, tagHEADLINE* aHeadlines, char* szBlock,
                                     uint16_t* pwNumItems);

#ifdef __cplusplus
}
#endif

#endif /* TAZU_H */
