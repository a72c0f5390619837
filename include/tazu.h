/* The public header of the service engine: message numbers, records and exports.
 * Service plug-ins build against this header alone. Records are byte-packed and
 * keep their field order; pointers are native. */
#ifndef TAZU_H
#define TAZU_H

#include <stdint.h>

#include "platform/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Messages between the control, the host and the engine ---- */

#define WM_SVRREQUEST (WM_USER + 22)  /* 1046: to the server window, sub-code in wParam */
#define WM_SVRPOLL (WM_USER + 25)     /* 1049: engine -> server window, sent */
#define WM_SVRCOMPLETE (WM_USER + 26) /* 1050: engine -> client window, posted; lParam = lUserError */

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

/* Last error codes (lUserError), as they travel: zero-extended 16 bits. */
#define TAZU_ERR_NONE 0
#define TAZU_ERR_TIMEOUT 0xFFFF      /* -1: time-out */
#define TAZU_ERR_CLOSED 0xFFFE       /* -2: capture abandoned, server window closed */
#define TAZU_ERR_NORECORD 0xFFFD     /* -3: no server record (capture end code only) */
#define TAZU_ERR_BUFFERFULL 0xFFFC   /* -4: capture buffer full */
#define TAZU_ERR_NOCONNECT 0xFFB0    /* -80: connection could not be opened */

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


#define TAZU_CAPTURE_SIZE 24576  /* bytes of the capture buffer */
#define TAZU_FIELD_SIZE 20       /* modem strings, phone number */
#define TAZU_CAPTURE_SLOTS 5     /* capture-string slots of the control */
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
    char* lpCur;        /* the NUL that ends the captured text */
    char** lpCatch;     /* expected strings of the running capture */
    TAZUPROC lpCatchProc;
    int16_t bIsCapturing;
    int16_t bIsConnected;
    uint16_t wNumCatch;
    uint16_t wCatchNum;  /* outcome of the latest capture */
    int16_t bNoPeek;     /* direct-read mode */
    uint16_t wCaptureIndex;
    char* alpszCapture[TAZU_CAPTURE_SLOTS];
    uint32_t dwMaxTime;  /* time-out, seconds */
    uint32_t dwCurTime;  /* tick at which the current wait started */
    uint32_t dwTimer;    /* tick of the last poll request */
    HWND hCtlWnd;
    uint16_t wState;
    uint16_t lUserError;
    uint16_t wMem;       /* reply heap */
    uint16_t wHeap;
    uint16_t hTTYGbl;
    uint16_t hSvcDLL;    /* bound plug-in, 0 when none */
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
    HWND hTTY;           /* the server window */
    HWND hCli;           /* the client window, 0 until it registers */
    int16_t* lpbBlock;
    int16_t iComm;       /* device read directly in direct-read mode */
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

/* ---- Plug-in entry types ---- */

/* A service plug-in exports 42 entries by these names, with C linkage. Each takes
 * the server state first and answers 16 bits; the engine ignores the answer unless
 * the type says otherwise. Texts handed to an entry are valid only during the call. */

/* No argument: Login, Logout, Stock, NewsNatl, NewsIntl, NewsEntertain,
 * NewsBusiness, NewsNext, MailSend, TrendNext, TrendFetch. NewsAvailable answers
 * non-zero when an item waits. NewsMore, MailAvailable, MailSubj, MailBody and
 * MailNext are looked up but never called. */
typedef uint16_t (*TAZUFNVOID)(tagTAZU* lpTazu);
/* A text: Username, Password, PhoneNumber, ModemInit, ModemTerm, ModemHangUp,
 * MailSendTo, MailSendSubj, MailSendBody, NewsSymbol, TrendSymbol,
 * TrendStartDate, TrendEndDate. */
typedef uint16_t (*TAZUFNTEXT)(tagTAZU* lpTazu, const char* lpszText);
/* A 32-bit value: TrendPeriod. */
typedef uint16_t (*TAZUFNLONG)(tagTAZU* lpTazu, int32_t lValue);
/* A 16-bit value (toolkit operations called through FNWORD). */
typedef uint16_t (*TAZUFNWORD)(tagTAZU* lpTazu, uint16_t wValue);
/* The reply heap: InitSvc (once, after binding), TermSvc (once, before release). */
typedef uint16_t (*TAZUFNHEAP)(tagTAZU* lpTazu, uint16_t wMem, uint16_t wHeap);
/* Sets *lplpszText to a text the plug-in owns and answers non-zero; 0 means no
 * text: NewsHead, NewsStory, TrendDate. */
typedef uint16_t (*TAZUFNGETTEXT)(tagTAZU* lpTazu, const char** lplpszText);
/* Stores a flag, non-zero when an item waits: TrendAvailable. */
typedef uint16_t (*TAZUFNGETFLAG)(tagTAZU* lpTazu, int16_t* lpbFlag);
/* Stores a real: TrendHi, TrendLo, TrendClose. */
typedef uint16_t (*TAZUFNGETREAL)(tagTAZU* lpTazu, float* lpfValue);
/* Stores a 32-bit value: TrendVolume. */
typedef uint16_t (*TAZUFNGETLONG)(tagTAZU* lpTazu, int32_t* lplValue);
/* StockSymbol: the symbol, then where to store last, close (or bid), open (or
 * ask), high, low, bid, ask and volume, in that order. */
typedef uint16_t (*TAZUFNSTOCK)(tagTAZU* lpTazu, const char* lpszSymbol, float* pfLast,
                                float* pfCloseBid, float* pfOpenAsk, float* pfHi, float* pfLo,
                                float* pfBid, float* pfAsk, int32_t* plVol);

/* A plug-in that defines TAZU_DECLARE_PLUGIN_ENTRIES before including this header
 * gets its 42 entries declared, so the compiler checks its definitions. */
#ifdef TAZU_DECLARE_PLUGIN_ENTRIES
uint16_t StockSymbol(tagTAZU* lpTazu, const char* lpszSymbol, float* pfLast, float* pfCloseBid,
                     float* pfOpenAsk, float* pfHi, float* pfLo, float* pfBid, float* pfAsk,
                     int32_t* plVol);
uint16_t Username(tagTAZU* lpTazu, const char* lpszText);
uint16_t Password(tagTAZU* lpTazu, const char* lpszText);
uint16_t PhoneNumber(tagTAZU* lpTazu, const char* lpszText);
uint16_t Login(tagTAZU* lpTazu);
uint16_t Logout(tagTAZU* lpTazu);
uint16_t ModemInit(tagTAZU* lpTazu, const char* lpszText);
uint16_t ModemTerm(tagTAZU* lpTazu, const char* lpszText);
uint16_t ModemHangUp(tagTAZU* lpTazu, const char* lpszText);
uint16_t InitSvc(tagTAZU* lpTazu, uint16_t wMem, uint16_t wHeap);
uint16_t TermSvc(tagTAZU* lpTazu, uint16_t wMem, uint16_t wHeap);
uint16_t Stock(tagTAZU* lpTazu);
uint16_t NewsIntl(tagTAZU* lpTazu);
uint16_t NewsNatl(tagTAZU* lpTazu);
uint16_t NewsHead(tagTAZU* lpTazu, const char** lplpszText);
uint16_t NewsAvailable(tagTAZU* lpTazu);
uint16_t NewsStory(tagTAZU* lpTazu, const char** lplpszText);
uint16_t NewsMore(tagTAZU* lpTazu);
uint16_t NewsNext(tagTAZU* lpTazu);
uint16_t MailSendTo(tagTAZU* lpTazu, const char* lpszText);
uint16_t MailSendSubj(tagTAZU* lpTazu, const char* lpszText);
uint16_t MailSendBody(tagTAZU* lpTazu, const char* lpszText);
uint16_t MailSend(tagTAZU* lpTazu);
uint16_t MailAvailable(tagTAZU* lpTazu);
uint16_t MailSubj(tagTAZU* lpTazu);
uint16_t MailBody(tagTAZU* lpTazu);
uint16_t MailNext(tagTAZU* lpTazu);
uint16_t NewsEntertain(tagTAZU* lpTazu);
uint16_t NewsBusiness(tagTAZU* lpTazu);
uint16_t NewsSymbol(tagTAZU* lpTazu, const char* lpszText);
uint16_t TrendSymbol(tagTAZU* lpTazu, const char* lpszText);
uint16_t TrendPeriod(tagTAZU* lpTazu, int32_t lValue);
uint16_t TrendStartDate(tagTAZU* lpTazu, const char* lpszText);
uint16_t TrendEndDate(tagTAZU* lpTazu, const char* lpszText);
uint16_t TrendDate(tagTAZU* lpTazu, const char** lplpszText);
uint16_t TrendHi(tagTAZU* lpTazu, float* lpfValue);
uint16_t TrendLo(tagTAZU* lpTazu, float* lpfValue);
uint16_t TrendClose(tagTAZU* lpTazu, float* lpfValue);
uint16_t TrendVolume(tagTAZU* lpTazu, int32_t* lplValue);
uint16_t TrendAvailable(tagTAZU* lpTazu, int16_t* lpbFlag);
uint16_t TrendNext(tagTAZU* lpTazu);
uint16_t TrendFetch(tagTAZU* lpTazu);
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
uint16_t IMEMINITHEAP(uint16_t* pwMem, uint16_t* pwHeap, uint16_t wSize);
/** Allocates a zero-filled block of wSize bytes and writes its handle, 0 when the
 *  heap is full (or gone); 1 if a block was obtained. */
uint16_t IMEMALLOC(uint16_t wHeap, uint16_t* hMem, uint16_t wSize);
/** Writes the address of block hMem in this process; 0 and the out value untouched
 *  when the pair names no allocated block. */
uint16_t IMEMLOCK(uint16_t wHeap, uint16_t hMem, void** plpMem);
/** Releases a lock (blocks are fixed, so nothing moves). 0 when wHeap is 0, else 1. */
uint16_t IMEMUNLOCK(uint16_t wHeap, uint16_t hMem);
/** Frees block hMem; a handle that names no allocated block changes nothing.
 *  0 when wHeap is 0, else 1. */
uint16_t IMEMFREE(uint16_t wHeap, uint16_t hMem);
/** Destroys the heap and with it every block, for every process at once. Always 1. */
uint16_t IMEMKILLHEAP(uint16_t wMem);
/** The address in this process of the block a reference names (mapping its heap on
 *  first use), null when it names no allocated block of a live heap. */
void* IMEMRESOLVE(uint32_t lpRef);

/* ---- Transactions and replies ---- */

/* The engine's operations on transaction records and request strings (LockTx,
 * UnlockTx, LockTxString, UnlockTxString, FreeTxString, FreeTx) and on the staged
 * reply (ReturnLong, ReturnErr, ReturnString) are internal to the engine and not
 * exported: see engine/transaction.h and engine/reply.h. A plug-in hands texts back
 * through its own text entries, which the engine copies into reply strings. */

/* ---- Dispatcher, binding and adapters ---- */

/* The engine's window procedure: the host passes it every message it does not
 * handle itself. Property writes answer 0, queries their 32-bit value (0 when
 * refused); close and destruction end a running capture and the plug-in; every
 * other message gets the platform's default processing. */
int32_t TAZUWINDOWPROC(tagTAZU* lpTazu, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/* Binds the plug-in library lpszDLL (a bare name such as "CIS.DLL"): resolves its
 * 42 entries and calls its InitSvc. 1 bound; 0 not bound (the binding is then empty). */
uint16_t DYNLINK(tagTAZU* lpTazu, const char* lpszDLL);
/* Empties the binding: every entry slot but lpfnTermSvc null, hSvcDLL 0. Always 0. */
uint16_t DYNLINKERR(tagTAZU* lpTazu);
/* Ends a bound plug-in: its TermSvc, then the release of its library. The slots
 * keep their values; DYNLINKERR empties them. */
void FREELINK(tagTAZU* lpTazu);

/* Call adapters: take the block reference lp of a transaction record, call lpfn
 * (skipped when null) with the record's value and free the record (and string). */
/* lpfn(lpTazu, request string). 1 when record and string could be locked, else 0. */
uint16_t FNSTRING(tagTAZU* lpTazu, uint32_t lp, TAZUFNTEXT lpfn);
/* lpfn(lpTazu, lData). 1 when lpfn was called, else 0. */
uint16_t FNLONG(tagTAZU* lpTazu, uint32_t lp, TAZUFNLONG lpfn);
/* lpfn(lpTazu, low 16 bits of lData). 1 when lpfn was called, else 0. */
uint16_t FNWORD(tagTAZU* lpTazu, uint32_t lp, TAZUFNWORD lpfn);
/* lpfn(lpTazu). 1 when lpfn was called, else 0. */
uint16_t FNVOID(tagTAZU* lpTazu, uint32_t lp, TAZUFNVOID lpfn);
/* lpfn(lpTazu, request string, the eight addresses). 1 when lpfn was called, else 0. */
uint16_t FNSTOCK(tagTAZU* lpTazu, uint32_t lp, TAZUFNSTOCK lpfn, float* pfLast,
                 float* pfCloseBid, float* pfOpenAsk, float* pfHi, float* pfLo, float* pfBid,
                 float* pfAsk, int32_t* plVol);
/* Asks lpfn for a text and answers it as a reply string for hCliWnd: its block
 * reference, or 0 when lpfn is null, answers 0, gives no text or no reply string
 * can be made. */
int32_t TEXTPROC(tagTAZU* lpTazu, HWND hCliWnd, uint16_t wProp, TAZUFNGETTEXT lpfn);
/* Writes the text to the line as it is, without line end. Always 0. */
int32_t SENDSTR(tagTAZU* lpTazu, const char* lpszSend);
/* Creates (empties) the log file and keeps it in hLogFile, 0 when it could not be
 * made. The file lies in the state directory: a bare name, or an absolute path
 * naming a file directly inside it; any other name (another directory, a relative
 * path, "..") is refused. A log still open is closed first. Always 0. */
int32_t LOGFILE(tagTAZU* lpTazu, const char* lpszFile);
/* The library's second start-up entry. Always 1. */
uint16_t INIT0(void);

/* ---- Connection toolkit ---- */

/* Port settings and connection. Results: 1 done, 0 not done. */
uint16_t CONNECT(tagTAZU* lpTazu, uint16_t bConnect);
uint16_t BAUDRATE(tagTAZU* lpTazu, uint16_t wValue);
uint16_t PORT(tagTAZU* lpTazu, uint16_t wValue);
uint16_t PARITY(tagTAZU* lpTazu, uint16_t wValue);
uint16_t STOPBITS(tagTAZU* lpTazu, uint16_t wValue);
uint16_t BYTESIZE(tagTAZU* lpTazu, uint16_t wValue);
uint16_t SVRAVAILABLE(tagTAZU* lpTazu);
uint16_t FREECONNECTOR(tagTAZU* lpTazu);
uint16_t COMPLETE(tagTAZU* lpTazu, int32_t lRtc);
uint16_t SAFESTRMOVEBACK(char* D, const char* S);

/* Capture engine. End codes: index found, or TAZU_ERR_TIMEOUT, _CLOSED,
 * _NORECORD, _BUFFERFULL. */
uint16_t OUTPROC(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen);
uint16_t STARTCAPTURE(tagTAZU* lpTazu, char** szToCatch, uint16_t wNumCatch);
uint16_t STARTPROMPTCAPTURE(tagTAZU* lpTazu, char** szToCatch, uint16_t wNumCatch,
                            const char* lpszPrompt);
void ENDCAPTURE(tagTAZU* lpTazu);
void CLEARCAPTURE(tagTAZU* lpTazu);

/* Modem conversation. */
int32_t SEND(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen);
uint16_t SENDCAPTURE(tagTAZU* lpTazu, const char* lpszToSend, const char* lpszToCapture);
uint16_t SENDPROMPTCAPTURE(tagTAZU* lpTazu, const char* lpszToSend, const char* lpszToCapture,
                           const char* lpszPrompt);
uint16_t MODEMCOMMAND(tagTAZU* lpTazu, const char* szCmd);
uint16_t DIAL(tagTAZU* lpTazu, const char* szPhone);
uint16_t HANGUP(tagTAZU* lpTazu);
uint16_t POSTCONNECTERR(tagTAZU* lpTazu, uint16_t wRet);

/* Timer, time-outs and waiting. */
void RESETTIMER(tagTAZU* lpTazu);
/* Exported as TIMERPROC; the platform's timer-procedure type already holds that
 * name in C and C++, so code calls it as TAZU_TIMERPROC. */
void TAZU_TIMERPROC(tagTAZU* lpTazu) __asm__("TIMERPROC");
void SETTIMEOUT(tagTAZU* lpTazu, uint32_t dwSecs);
uint16_t GETTIMEOUT(tagTAZU* lpTazu, uint32_t* dwSecs);
void WAIT(tagTAZU* lpTazu, uint32_t dwMsec);
uint16_t TAZUDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

/* ---- Parsers ---- */

/* Parsers for the quote and news texts a service sends, as they lie in the capture
 * buffer. White space is blank, tab, CR and LF; positions returned point into the
 * text given. Numbers are read with a decimal point whatever the locale. Tokens
 * longer than the parsers' fields (5 characters for a numerator or denominator,
 * 9 for a whole number or volume) are cut for their value, never overrun. */

#pragma pack(push, 1)
/* One numbered item of a headline list, 82 bytes; records follow without gaps. */
typedef struct tagHEADLINE {
    uint16_t wIndex;      /* the item's number as listed (low 16 bits) */
    char szHeadline[80];  /* the item's text, at most 79 characters */
} tagHEADLINE;
#pragma pack(pop)

/* The first character that is not white space (possibly the zero); null for null. */
char* SKIPBLANKS(char* szQuote);
/* 1 when the first token is digits followed by white space, else 0 (also for null). */
uint16_t ISINT(char* szQuote);
/* 1 when the first token is digits up to a slash, else 0. */
uint16_t ISFRAC(char* szQuote);
/* Upper-cases both texts in place; the symbol's second occurrence, or null. */
char* SKIPFIRSTSYM(char* szQuote, char* szSym);
/* Copies (szGot not null; the caller sizes it) and counts up to c, CR or the end.
 * 1 when stopped by c or CR, 0 at the end. */
uint16_t GETTIL(char* szQuote, char c, char* szGot, uint16_t* pw);
/* Stores the number of gaps of two or more blanks before the line end. Always 1. */
uint16_t COUNTITEMS(char* szQuote, uint16_t* pw);
/* Reads numerator/denominator; stores the quotient, -1.0 when it cannot be read or
 * the denominator is 0. Returns the characters examined. */
uint16_t GETFRAC(char* szQuote, float* pf);
/* Reads a number ending in a blank or CR; characters consumed, 0 (nothing stored)
 * when the text ends first. */
uint16_t GETINT(char* szQuote, float* pf);
/* Reads a volume; the position after it, null (nothing stored) without a digit. */
char* GETQUOTELONG(char* szQuote, int32_t* plVal);
/* Reads a price (fraction, number, or whole number and fraction); the position
 * after it, never past the text's zero; null (nothing stored) without a digit. */
char* GETQUOTEVAL(char* szQuote, float* pfVal);
/* Reads a line "number, text, CR [LF]"; non-zero when it is one, with the next
 * line's position stored at pszNewLine. The text is cut to wTopicLen - 1. */
uint16_t GETLISTITEM(char* szBlock, uint16_t* pwNum, char* szTopic, uint16_t wTopicLen,
                     char** pszNewLine);
/* Fills up to wNumHeadlines records from consecutive numbered lines and stores
 * their number; 1, or 0 when wNumHeadlines is 0. */
uint16_t GETHEADLINELIST(uint16_t wNumHeadlines, tagHEADLINE* aHeadlines, char* szBlock,
                         uint16_t* pwNumItems);

#ifdef __cplusplus
}
#endif

#endif /* TAZU_H */
