/* The public header of the client control tazuv: its per-instance record and its
 * exports. Code that holds a control instance record writes and reads the
 * control's properties through the TZ entries below exactly as the form platform
 * does through the control procedure (the log-on dialog's Login gate, the
 * password-given flag, Block and the 16-bit cuts included). Plain C; needs no
 * other header. */
#ifndef TAZUV_H
#define TAZUV_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A platform string, made by the form platform (see its custom-control interface). */
typedef struct tagCTLSTRING* HSZ;

#pragma pack(push, 1)

/* One control instance, 18 bytes, zero-filled by the platform. */
typedef struct tagTAZUCLI {
    uint16_t wMem;          /* memory handle of the request heap; 0 = none */
    uint16_t wHeap;         /* its selector, the heap of every block reference; 0 = none */
    uint16_t hTTY;          /* the server window (the host's main window); 0 = no host */
    uint16_t hCtlWnd;       /* the control's own window */
    uint32_t hCtl;          /* the platform's handle of this instance */
    int16_t bBlock;         /* non-zero: writes are sent and waited for; 0: posted */
    uint16_t wTransID;      /* the TransID property; never transmitted */
    int16_t bServerVisible; /* the ServerVisible property, kept by the platform */
} tagTAZUCLI;

#pragma pack(pop)

/* Type codes the TZ entries store through pVarType. */
#define TZ_VT_EMPTY 0
#define TZ_VT_I4 3
#define TZ_VT_R4 4
#define TZ_VT_BSTR 8
#define TZ_VT_BOOL 11

/* The TZ entries, each X(NAME, property index). Every entry stores its type code
 * through pVarType when that is not null, and answers 1. */

/* clang-format off */
/* Write a text: value is its address. Type code 0. */
#define TAZUV_TEXT_WRITES(X)                                                                    \
    X(TZMODEMCOMMAND, 9) X(TZPASSTHRU, 10) X(TZUSERNAME, 11) X(TZPASSWORD, 12)                  \
    X(TZPHONENUMBER, 13) X(TZMODEMINIT, 16) X(TZMODEMTERM, 17) X(TZMODEMHANGUP, 18)             \
    X(TZCAPTURESTRING, 20) X(TZSTOCKSYMBOL, 23) X(TZPROVIDER, 44) X(TZMAILSENDTO, 45)           \
    X(TZMAILSENDSUBJ, 46) X(TZMAILSENDMSG, 47) X(TZLOGFILE, 58) X(TZNEWSSYMBOL, 60)             \
    X(TZTRENDSYMBOL, 62) X(TZTRENDDATESTART, 63) X(TZTRENDDATEEND, 64)

/* Write a number: value is the 32-bit value. Type code 0. */
#define TAZUV_NUMBER_WRITES(X)                                                                  \
    X(TZCONNECT, 8) X(TZLOGIN, 14) X(TZLOGOUT, 15) X(TZBAUDRATE, 21) X(TZNEWSNEXT, 33)          \
    X(TZPORT, 40) X(TZPARITY, 41) X(TZSTOPBITS, 42) X(TZBYTESIZE, 43) X(TZMAILSEND, 48)         \
    X(TZRESETCAPTURE, 51) X(TZRESETERROR, 52) X(TZSTATE, 56) X(TZTIMEOUT, 57) X(TZWAIT, 59)     \
    X(TZERRHANGUP, 61) X(TZTRENDPERIOD, 65) X(TZTRENDNEXT, 67) X(TZTRENDFETCH, 73)

/* Read a real into *value. Type code 4. */
#define TAZUV_REAL_READS(X)                                                                     \
    X(TZSTOCKQUOTE, 24) X(TZSTOCKCLOSE, 25) X(TZSTOCKOPEN, 26) X(TZSTOCKHI, 27)                 \
    X(TZSTOCKLO, 28) X(TZSTOCKBID, 54) X(TZSTOCKASK, 55) X(TZTRENDHI, 70) X(TZTRENDLO, 71)      \
    X(TZTRENDCLOSE, 72)

/* Read a 32-bit integer into *value. Type code 3. CaptureIndex, a 16-bit
 * property, arrives zero-extended to the whole 32 bits. */
#define TAZUV_INTEGER_READS(X) X(TZLASTERROR, 49) X(TZCAPTUREINDEX, 50) X(TZTRENDVOLUME, 69)

/* Read a flag: the first 16 bits of *value receive -1 or 0. Type code 11. */
#define TAZUV_FLAG_READS(X) X(TZNEWSAVAILABLE, 31) X(TZTRENDAVAILABLE, 66)

/* Read a text: *value receives a platform string the caller owns (release it with
 * the platform's CtlDestroyString); "Not Available." when the host has none.
 * Type code 8. */
#define TAZUV_TEXT_READS(X)                                                                     \
    X(TZNEWSHEADLINE, 32) X(TZNEWSSTORY, 34) X(TZCAPTUREBUFFER, 53) X(TZTRENDDATE, 68)
/* clang-format on */

#define TAZUV_DECLARE_TEXT_WRITE(NAME, INDEX) \
    int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, const char* value);
#define TAZUV_DECLARE_NUMBER_WRITE(NAME, INDEX) \
    int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, int32_t value);
#define TAZUV_DECLARE_REAL_READ(NAME, INDEX) \
    int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, float* value);
#define TAZUV_DECLARE_INTEGER_READ(NAME, INDEX) \
    int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, int32_t* value);
#define TAZUV_DECLARE_FLAG_READ(NAME, INDEX) \
    int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, int16_t* value);
#define TAZUV_DECLARE_TEXT_READ(NAME, INDEX) \
    int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, HSZ* value);

TAZUV_TEXT_WRITES(TAZUV_DECLARE_TEXT_WRITE)
TAZUV_NUMBER_WRITES(TAZUV_DECLARE_NUMBER_WRITE)
TAZUV_REAL_READS(TAZUV_DECLARE_REAL_READ)
TAZUV_INTEGER_READS(TAZUV_DECLARE_INTEGER_READ)
TAZUV_FLAG_READS(TAZUV_DECLARE_FLAG_READ)
TAZUV_TEXT_READS(TAZUV_DECLARE_TEXT_READ)

/* Writes Capture as 1 (property 19). Type code 0. */
int32_t TZCAPTURE(tagTAZUCLI* lpTazuCli, uint16_t* pVarType);

/* The control procedure for one instance record; the TZ entries call it with
 * hCtl 0 and hWnd 0. Property-set (4101) and property-get (4099) notifications
 * carry the property index in wParam and the value (or the place for it) in
 * lParam; handled ones answer 0. */
int32_t TAZUCTLPROC(tagTAZUCLI* lpTazuCli, uint32_t hCtl, uint16_t hWnd, uint32_t msg,
                    uint16_t wParam, intptr_t lParam);
/* The procedure the control's model names: looks up the instance record of hCtl. */
int32_t TAZUMODELCTLPROC(uint32_t hCtl, uint16_t hWnd, uint32_t msg, uint16_t wParam,
                         intptr_t lParam);
/* Dialog procedures of the log-on dialog and of the "Modem" progress box. */
uint16_t LOGINDLGPROC(uint16_t hDlg, uint32_t uMsg, uint16_t wParam, intptr_t lParam);
uint16_t GENERICDLGPROC(uint16_t hDlg, uint32_t uMsg, uint16_t wParam, intptr_t lParam);
/* The library's second start-up entry. Always 1. */
uint16_t INIT0(void);

/* The shared segment heap; the control carries its own copy of the engine's
 * heap module, with the same contracts (see tazu.h). */
uint16_t IMEMINITHEAP(uint16_t* pwMem, uint16_t* pwHeap, uint16_t wSize);
uint16_t IMEMALLOC(uint16_t wHeap, uint16_t* hMem, uint16_t wSize);
uint16_t IMEMLOCK(uint16_t wHeap, uint16_t hMem, void** plpMem);
uint16_t IMEMUNLOCK(uint16_t wHeap, uint16_t hMem);
uint16_t IMEMFREE(uint16_t wHeap, uint16_t hMem);
uint16_t IMEMKILLHEAP(uint16_t wMem);

#ifdef __cplusplus
}
#endif

#endif /* TAZUV_H */
