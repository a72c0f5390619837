// SPDX-License-Identifier: GPL-3.0-or-later
/* The public header of the client control tazuv: its per-instance record and its
 * exports. Code that holds a control instance record writes and reads the
 * control's properties through the TZ entries below exactly as the form platform
 * does through the control procedure (the log-on dialog's Login gate, the
 * password-given flag, Block and the 16-bit cuts included). Plain C; needs
 * nothing beyond this directory. */
#ifndef TAZUV_H
#define TAZUV_H

#include <stdint.h>

#include "tazu.h"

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

/* The TZ entries, each X(NAME, property number). Every entry stores its type code
 * through pVarType when that is not null, and answers 1. */

/* clang-format off */
/* Write a text: value is its address. Type code 0. */
#define TAZUV_TEXT_WRITES(X)                      \
    X(TZMODEMCOMMAND, TAZU_PROP_MODEMCOMMAND)     \
    X(TZPASSTHRU, TAZU_PROP_PASSTHRU)             \
    X(TZUSERNAME, TAZU_PROP_USERNAME)             \
    X(TZPASSWORD, TAZU_PROP_PASSWORD)             \
    X(TZPHONENUMBER, TAZU_PROP_PHONENUMBER)       \
    X(TZMODEMINIT, TAZU_PROP_MODEMINIT)           \
    X(TZMODEMTERM, TAZU_PROP_MODEMTERM)           \
    X(TZMODEMHANGUP, TAZU_PROP_MODEMHANGUP)       \
    X(TZCAPTURESTRING, TAZU_PROP_CAPTURESTRING)   \
    X(TZSTOCKSYMBOL, TAZU_PROP_STOCKSYMBOL)       \
    X(TZPROVIDER, TAZU_PROP_PROVIDER)             \
    X(TZMAILSENDTO, TAZU_PROP_MAILSENDTO)         \
    X(TZMAILSENDSUBJ, TAZU_PROP_MAILSENDSUBJ)     \
    X(TZMAILSENDMSG, TAZU_PROP_MAILSENDMSG)       \
    X(TZLOGFILE, TAZU_PROP_LOGFILE)               \
    X(TZNEWSSYMBOL, TAZU_PROP_NEWSSYMBOL)         \
    X(TZTRENDSYMBOL, TAZU_PROP_PRICESYMBOL)       \
    X(TZTRENDDATESTART, TAZU_PROP_PRICEDATESTART) \
    X(TZTRENDDATEEND, TAZU_PROP_PRICEDATEEND)

/* Write a number: value is the 32-bit value. Type code 0. */
#define TAZUV_NUMBER_WRITES(X)                \
    X(TZCONNECT, TAZU_PROP_CONNECT)           \
    X(TZLOGIN, TAZU_PROP_LOGIN)               \
    X(TZLOGOUT, TAZU_PROP_LOGOUT)             \
    X(TZBAUDRATE, TAZU_PROP_BAUDRATE)         \
    X(TZNEWSNEXT, TAZU_PROP_NEWSNEXT)         \
    X(TZPORT, TAZU_PROP_PORT)                 \
    X(TZPARITY, TAZU_PROP_PARITY)             \
    X(TZSTOPBITS, TAZU_PROP_STOPBITS)         \
    X(TZBYTESIZE, TAZU_PROP_BYTESIZE)         \
    X(TZMAILSEND, TAZU_PROP_MAILSEND)         \
    X(TZRESETCAPTURE, TAZU_PROP_RESETCAPTURE) \
    X(TZRESETERROR, TAZU_PROP_RESETERROR)     \
    X(TZSTATE, TAZU_PROP_STATE)               \
    X(TZTIMEOUT, TAZU_PROP_TIMEOUT)           \
    X(TZWAIT, TAZU_PROP_WAIT)                 \
    X(TZERRHANGUP, TAZU_PROP_ERRORHANGUP)     \
    X(TZTRENDPERIOD, TAZU_PROP_PRICEPERIOD)   \
    X(TZTRENDNEXT, TAZU_PROP_PRICENEXT)       \
    X(TZTRENDFETCH, TAZU_PROP_PRICEFETCH)

/* Read a real into *value. Type code 4. */
#define TAZUV_REAL_READS(X)               \
    X(TZSTOCKQUOTE, TAZU_PROP_STOCKQUOTE) \
    X(TZSTOCKCLOSE, TAZU_PROP_STOCKCLOSE) \
    X(TZSTOCKOPEN, TAZU_PROP_STOCKOPEN)   \
    X(TZSTOCKHI, TAZU_PROP_STOCKHI)       \
    X(TZSTOCKLO, TAZU_PROP_STOCKLO)       \
    X(TZSTOCKBID, TAZU_PROP_STOCKBID)     \
    X(TZSTOCKASK, TAZU_PROP_STOCKASK)     \
    X(TZTRENDHI, TAZU_PROP_PRICEHI)       \
    X(TZTRENDLO, TAZU_PROP_PRICELO)       \
    X(TZTRENDCLOSE, TAZU_PROP_PRICECLOSE)

/* Read a 32-bit integer into *value. Type code 3. CaptureIndex, a 16-bit
 * property, arrives zero-extended to the whole 32 bits. */
#define TAZUV_INTEGER_READS(X)                \
    X(TZLASTERROR, TAZU_PROP_LASTERROR)       \
    X(TZCAPTUREINDEX, TAZU_PROP_CAPTUREINDEX) \
    X(TZTRENDVOLUME, TAZU_PROP_PRICEVOLUME)

/* Read a flag: the first 16 bits of *value receive -1 or 0. Type code 11. */
#define TAZUV_FLAG_READS(X)                       \
    X(TZNEWSAVAILABLE, TAZU_PROP_NEWSAVAILABLE)   \
    X(TZTRENDAVAILABLE, TAZU_PROP_PRICEAVAILABLE)

/* Read a text: *value receives a platform string the caller owns (release it with
 * the platform's CtlDestroyString); "Not Available." when the host has none.
 * Type code 8. */
#define TAZUV_TEXT_READS(X)                     \
    X(TZNEWSHEADLINE, TAZU_PROP_NEWSHEADLINE)   \
    X(TZNEWSSTORY, TAZU_PROP_NEWSSTORY)         \
    X(TZCAPTUREBUFFER, TAZU_PROP_CAPTUREBUFFER) \
    X(TZTRENDDATE, TAZU_PROP_PRICEDATE)
/* clang-format on */

#define TAZUV_DECLARE_TEXT_WRITE(NAME, INDEX) \
    TAZU_EXPORT int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, const char* value);
#define TAZUV_DECLARE_NUMBER_WRITE(NAME, INDEX) \
    TAZU_EXPORT int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, int32_t value);
#define TAZUV_DECLARE_REAL_READ(NAME, INDEX) \
    TAZU_EXPORT int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, float* value);
#define TAZUV_DECLARE_INTEGER_READ(NAME, INDEX) \
    TAZU_EXPORT int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, int32_t* value);
#define TAZUV_DECLARE_FLAG_READ(NAME, INDEX) \
    TAZU_EXPORT int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, int16_t* value);
#define TAZUV_DECLARE_TEXT_READ(NAME, INDEX) \
    TAZU_EXPORT int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, HSZ* value);

TAZUV_TEXT_WRITES(TAZUV_DECLARE_TEXT_WRITE)
TAZUV_NUMBER_WRITES(TAZUV_DECLARE_NUMBER_WRITE)
TAZUV_REAL_READS(TAZUV_DECLARE_REAL_READ)
TAZUV_INTEGER_READS(TAZUV_DECLARE_INTEGER_READ)
TAZUV_FLAG_READS(TAZUV_DECLARE_FLAG_READ)
TAZUV_TEXT_READS(TAZUV_DECLARE_TEXT_READ)

/* Writes Capture as 1 (property 19). Type code 0. */
TAZU_EXPORT int32_t TZCAPTURE(tagTAZUCLI* lpTazuCli, uint16_t* pVarType);

/* The control procedure for one instance record; the TZ entries call it with
 * hCtl 0 and hWnd 0. Property-set (4101) and property-get (4099) notifications
 * carry the property index in wParam and the value (or the place for it) in
 * lParam; handled ones answer 0. */
TAZU_EXPORT int32_t TAZUCTLPROC(tagTAZUCLI* lpTazuCli, uint32_t hCtl, uint16_t hWnd, uint32_t msg,
                                uint16_t wParam, intptr_t lParam);
/* The procedure the control's model names: looks up the instance record of hCtl. */
TAZU_EXPORT int32_t TAZUMODELCTLPROC(uint32_t hCtl, uint16_t hWnd, uint32_t msg, uint16_t wParam,
                                     intptr_t lParam);
/* Dialog procedures of the log-on dialog and of the "Modem" progress box. */
TAZU_EXPORT uint16_t LOGINDLGPROC(uint16_t hDlg, uint32_t uMsg, uint16_t wParam, intptr_t lParam);
TAZU_EXPORT uint16_t GENERICDLGPROC(uint16_t hDlg, uint32_t uMsg, uint16_t wParam, intptr_t lParam);
/* The library's second start-up entry. Always 1. */
TAZU_EXPORT uint16_t INIT0(void);

/* The shared segment heap: the control carries its own copy of the engine's
 * heap module and exports the IMEM operations declared in tazu.h. */

#ifdef __cplusplus
}
#endif

#endif /* TAZUV_H */
