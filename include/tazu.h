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

#ifdef __cplusplus
}
#endif

#endif /* TAZU_H */
