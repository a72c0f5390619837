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

#pragma pack(pop)

/* ---- Shared segment heap ---- */

uint16_t IMEMINITHEAP(uint16_t* pwMem, uint16_t* pwHeap, uint16_t wSize);
uint16_t IMEMALLOC(uint16_t wHeap, uint16_t* hMem, uint16_t wSize);
uint16_t IMEMLOCK(uint16_t wHeap, uint16_t hMem, void** plpMem);
uint16_t IMEMUNLOCK(uint16_t wHeap, uint16_t hMem);
uint16_t IMEMFREE(uint16_t wHeap, uint16_t hMem);
uint16_t IMEMKILLHEAP(uint16_t wMem);
void* IMEMRESOLVE(uint32_t lpRef);

#ifdef __cplusplus
}
#endif

#endif /* TAZU_H */
