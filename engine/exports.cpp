// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's C exports: each is the upper-case name of one of the engine's
// functions, under the contract written once, in include/tazu.h. Nothing else
// is exported: the library is built with hidden visibility. The parsers'
// exports stand in parser_exports.cpp.
#include "engine/adapters.h"
#include "engine/binding.h"
#include "engine/dispatcher.h"
#include "engine/logfile.h"
#include "engine/modem.h"
#include "engine/reply.h"
#include "engine/toolkit.h"
#include "engine/transaction.h"
#include "include/tazu.h"
#include "platform/types.h"

extern "C" {

// ---- Dispatcher ----

int32_t TAZUWINDOWPROC(tagTAZU* lpTazu, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return TazuWindowProc(lpTazu, hwnd, msg, wp, lp);
}

// ---- Binding ----

uint16_t DYNLINK(tagTAZU* lpTazu, const char* lpszDLL) {
    return DynLink(lpTazu, lpszDLL);
}
uint16_t DYNLINKERR(tagTAZU* lpTazu) {
    return DynLinkErr(lpTazu);
}
void FREELINK(tagTAZU* lpTazu) {
    FreeLink(lpTazu);
}
// The library needs no initialisation of its own; its second start-up entry
// only reports success.
uint16_t INIT0(void) {
    return 1;
}

// ---- Call adapters ----

uint16_t FNSTRING(tagTAZU* lpTazu, uint32_t lp, TAZUFNTEXT lpfn) {
    return FnString(lpTazu, lp, lpfn);
}
uint16_t FNLONG(tagTAZU* lpTazu, uint32_t lp, TAZUFNLONG lpfn) {
    return FnLong(lpTazu, lp, lpfn);
}
uint16_t FNWORD(tagTAZU* lpTazu, uint32_t lp, TAZUFNWORD lpfn) {
    return FnWord(lpTazu, lp, lpfn);
}
uint16_t FNVOID(tagTAZU* lpTazu, uint32_t lp, TAZUFNVOID lpfn) {
    return FnVoid(lpTazu, lp, lpfn);
}
uint16_t FNSTOCK(tagTAZU* lpTazu, uint32_t lp, TAZUFNSTOCK lpfn, float* pfLast, float* pfCloseBid,
                 float* pfOpenAsk, float* pfHi, float* pfLo, float* pfBid, float* pfAsk,
                 int32_t* plVol) {
    // The eight pointers become one braced argument by position. Seven share the type float*, so a
    // swapped pair would still compile.
    return FnStock(lpTazu, lp, lpfn,
                   {pfLast, pfCloseBid, pfOpenAsk, pfHi, pfLo, pfBid, pfAsk, plVol});
}
int32_t TEXTPROC(tagTAZU* lpTazu, HWND hCliWnd, uint16_t wProp, TAZUFNGETTEXT lpfn) {
    return TextProc(lpTazu, hCliWnd, wProp, lpfn);
}
int32_t SENDSTR(tagTAZU* lpTazu, const char* lpszSend) {
    return SendStr(lpTazu, lpszSend);
}

// ---- Log file ----

int32_t LOGFILE(tagTAZU* lpTazu, const char* lpszFile) {
    // The log in use is closed before the new name is looked at, so a null, empty or refused name
    // ends logging too. The answer is 0 on every path; whether a log is kept shows in hLogFile,
    // where 0 means none. Opening empties an existing file.
    return LogFile(lpTazu, lpszFile);
}

// ---- Port settings and connection ----

uint16_t CONNECT(tagTAZU* lpTazu, uint16_t bConnect) {
    return Connect(lpTazu, bConnect);
}
uint16_t BAUDRATE(tagTAZU* lpTazu, uint16_t wValue) {
    return BaudRate(lpTazu, wValue);
}
uint16_t PORT(tagTAZU* lpTazu, uint16_t wValue) {
    return Port(lpTazu, wValue);
}
uint16_t PARITY(tagTAZU* lpTazu, uint16_t wValue) {
    return Parity(lpTazu, wValue);
}
uint16_t STOPBITS(tagTAZU* lpTazu, uint16_t wValue) {
    return StopBits(lpTazu, wValue);
}
uint16_t BYTESIZE(tagTAZU* lpTazu, uint16_t wValue) {
    return ByteSize(lpTazu, wValue);
}
uint16_t SVRAVAILABLE(tagTAZU* lpTazu) {
    return SvrAvailable(lpTazu);
}
uint16_t FREECONNECTOR(tagTAZU* lpTazu) {
    return FreeConnector(lpTazu);
}
uint16_t COMPLETE(tagTAZU* lpTazu, int32_t lRtc) {
    return Complete(lpTazu, lRtc);
}
uint16_t SAFESTRMOVEBACK(char* D, const char* S) {
    return SafeStrMoveBack(D, S);
}

// ---- Capture engine ----

uint16_t OUTPROC(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen) {
    return OutProc(lpTazu, lpBlock, sLen);
}
uint16_t STARTCAPTURE(tagTAZU* lpTazu, char** szToCatch, uint16_t wNumCatch) {
    return StartCapture(lpTazu, szToCatch, wNumCatch);
}
uint16_t STARTPROMPTCAPTURE(tagTAZU* lpTazu, char** szToCatch, uint16_t wNumCatch,
                            const char* lpszPrompt) {
    return StartPromptCapture(lpTazu, szToCatch, wNumCatch, lpszPrompt);
}
void ENDCAPTURE(tagTAZU* lpTazu) {
    EndCapture(lpTazu);
}
void CLEARCAPTURE(tagTAZU* lpTazu) {
    ClearCapture(lpTazu);
}

// ---- Modem conversation ----

int32_t SEND(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen) {
    // Queued window messages are served before the write and may close the line, so the connection
    // is checked both before and after them. sLen is signed 16-bit: SendText splits a longer text,
    // 40000 bytes going out as 32767 and then 7233.
    return Send(lpTazu, lpBlock, sLen);
}
// Same as the prompt variant with a null prompt, including the hang-up when the wait fails.
uint16_t SENDCAPTURE(tagTAZU* lpTazu, const char* lpszToSend, const char* lpszToCapture) {
    return SendCapture(lpTazu, lpszToSend, lpszToCapture);
}
// A null lpszToSend skips the write but still waits. The result is 1 for a caught string and 0 for
// a failed wait, by which time Hangup has already been called.
uint16_t SENDPROMPTCAPTURE(tagTAZU* lpTazu, const char* lpszToSend, const char* lpszToCapture,
                           const char* lpszPrompt) {
    return SendPromptCapture(lpTazu, lpszToSend, lpszToCapture, lpszPrompt);
}
// CR LF is appended here, so szCmd comes without a line end; a null or overlong command returns 0
// with nothing sent. When no OK arrives, a line silent since it opened is simply closed, while any
// other goes through Hangup.
uint16_t MODEMCOMMAND(tagTAZU* lpTazu, const char* szCmd) {
    return ModemCommand(lpTazu, szCmd);
}
// The modem must echo the dial prefix, or the wait fails and the number is never sent. A result of
// 1 means an answer was caught, and BUSY or NO CARRIER counts as much as CONNECT.
uint16_t DIAL(tagTAZU* lpTazu, const char* szPhone) {
    return Dial(lpTazu, szPhone);
}
// Returns 1 when wRet was a capture failure, whatever the hang-up itself achieved.
uint16_t POSTCONNECTERR(tagTAZU* lpTazu, uint16_t wRet) {
    return PostConnectErr(lpTazu, wRet);
}

// ---- Hang-up ----

uint16_t HANGUP(tagTAZU* lpTazu) {
    // Only a confirmed hang-up command gives 1. A 0 can mean the line was already closed, a
    // hang-up was already running, or DTR had to be dropped before closing.
    return Hangup(lpTazu);
}

// ---- Timer, time-outs and waiting ----

void RESETTIMER(tagTAZU* lpTazu) {
    ResetTimer(lpTazu);
}
void TAZU_TIMERPROC(tagTAZU* lpTazu) {
    TimerProc(lpTazu);
}
// Hangup sets its own short time-out and puts the earlier one back at the end, so a value set
// while it runs is lost.
void SETTIMEOUT(tagTAZU* lpTazu, uint32_t dwSecs) {
    SetTimeout(lpTazu, dwSecs);
}
uint16_t GETTIMEOUT(tagTAZU* lpTazu, uint32_t* dwSecs) {
    return GetTimeout(lpTazu, dwSecs);
}
void WAIT(tagTAZU* lpTazu, uint32_t dwMsec) {
    Wait(lpTazu, dwMsec);
}
uint16_t TAZUDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    return tazuDlgProc(hDlg, msg, wParam, lParam);
}

}  // extern "C"
