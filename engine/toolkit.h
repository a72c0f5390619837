// SPDX-License-Identifier: GPL-3.0-or-later
// The connection toolkit: the engine's side of the modem line.
//
// The engine never owns the serial port. The server host does; the toolkit asks
// it to open and close the port (WM_COMMAND 256/257), hands it port settings and
// blocks to write (WM_SVRREQUEST), and receives every block the host reads
// through OutProc, whose address the host finds in the record's lpfnOutProc.
//
// Received text collects in the record's capture buffer. A capture names
// expected strings (and optionally a prompt character) and returns when one has
// arrived, when the time-out passes, when the buffer is full or when the server
// closes. While it waits it keeps dispatching the host's messages, so received
// text keeps arriving and transactions are served nested inside the wait; when
// no message is waiting it blocks in the platform until one can arrive or the
// next deadline (time-out, once-a-second poll request) comes, never spinning.
//
// Capture end codes (16 bits): the index of the expected string found, or
// TAZU_ERR_TIMEOUT, TAZU_ERR_CLOSED, TAZU_ERR_NORECORD, TAZU_ERR_BUFFERFULL. A failed wait
// (time-out, closed, buffer full) is copied into lUserError and closes the log
// file; the modem operations then hang the line up themselves.
//
// Log file: hLogFile is a POSIX file descriptor opened for writing (0: none);
// OutProc appends to it with write() and a failed capture closes it.
//
// Library-wide data (shared by every record): the write descriptor, the expected
// list of the modem operations and the phone-number buffer; each is filled just
// before use. Also whether the line brought anything since it was opened.
//
// The functions exported under their upper-case names carry their contracts in
// include/tazu.h, once; they are declared here without a second copy.
#pragma once

#include <cstdint>

#include "include/tazu.h"
#include "platform/types.h"

// ---- Capture end codes and limits ----

constexpr int kMaxModemLine = 252;          ///< longest command or number sent
constexpr uint32_t kPollPeriodMs = 1000;    ///< poll request at most once per this
constexpr uint32_t kModemSettleMs = 500;    ///< wait after a confirmed modem command
constexpr uint32_t kHangupTimeoutSecs = 3;  ///< time-out of the hang-up's own waits

/// True for the three end codes that mean a failed wait (-1, -2, -4).
bool IsCaptureFailure(uint16_t wCode);

// ---- Port settings and connection ----

uint16_t Connect(tagTAZU* lpTazu, uint16_t bConnect);
uint16_t BaudRate(tagTAZU* lpTazu, uint16_t wBaudRate);
uint16_t Port(tagTAZU* lpTazu, uint16_t wPort);
uint16_t Parity(tagTAZU* lpTazu, uint16_t wParity);
uint16_t StopBits(tagTAZU* lpTazu, uint16_t wStopBits);
uint16_t ByteSize(tagTAZU* lpTazu, uint16_t wByteSize);
uint16_t FreeConnector(tagTAZU* lpTazu);
/// Dispatches every message waiting for the host window (and no other) until none
/// is left or the quit message comes, which stays for the main loop. Always 1.
uint16_t ClearTTYMsgs(tagTAZU* lpTazu);
uint16_t SvrAvailable(tagTAZU* lpTazu);
uint16_t Complete(tagTAZU* lpTazu, int32_t lRtc);
uint16_t SafeStrMoveBack(char* D, const char* S);

// ---- Capture engine ----

uint16_t OutProc(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen);
/// Starts counting the line as unheard (the line was just opened).
void NoteLineOpened();
/// True when OutProc was handed a byte since the line was last opened.
bool LineHeardSinceOpen();
uint16_t StartCapture(tagTAZU* lpTazu, char** szToCatch, uint16_t wNumCatch);
uint16_t StartPromptCapture(tagTAZU* lpTazu, char** szToCatch, uint16_t wNumCatch,
                            const char* lpszPrompt);
/// Runs a capture: ends a running one (emptying the buffer), starts the clock,
/// tests the text already there, then waits while dispatching messages (or
/// reading iComm itself when bNoPeek) until a string is found and the prompt
/// stands at the end, or a failure code is set. Failure codes go to lUserError
/// and close the log file. Returns the index found, -1, -2, -4; -3 without record.
uint16_t DoCapture(tagTAZU* lpTazu, char** szToCatch, uint16_t wNumCatch, const char* szPrompt);
/// 1 while the text's last visible character (blanks, tabs, CR, LF skipped) is not
/// the prompt's first character (an empty buffer never satisfies it); 0 when it
/// is, or when there is no prompt (null or "").
uint16_t WaitingForPrompt(tagTAZU* lpTazu, const char* lpszPrompt);
void EndCapture(tagTAZU* lpTazu);
void ClearCapture(tagTAZU* lpTazu);

// The control's own capture over its five 40-byte slots (results 32 bits).

/// Runs StartCapture over the first wCaptureIndex slots (none when it holds more
/// than five, e.g. an end code) and stores the end code in wCaptureIndex. Always 1.
int32_t Capture(tagTAZU* lpTazu);
/// Stores the string, cut to 39 characters, in slot wCaptureIndex and counts it.
/// 0 (nothing stored) while wCaptureIndex is 5 or more, or the slot is missing; else 1.
int32_t CaptureStr(tagTAZU* lpTazu, const char* lpszString);
/// Stores the address of the buffer's first character at plpszCaptureBuf. Always 1.
int32_t CaptureBuffer(tagTAZU* lpTazu, char** plpszCaptureBuf);
/// Sets wCaptureIndex. Always 1.
int32_t SetCaptureIndex(tagTAZU* lpTazu, uint16_t wCaptureIdx);
/// Stores wCaptureIndex at pwCaptureIdx. Always 1.
int32_t GetCaptureIndex(tagTAZU* lpTazu, uint16_t* pwCaptureIdx);
/// Empties the five slots (when any was counted) and always the buffer. Always 1.
int32_t ResetCapture(tagTAZU* lpTazu);

// ---- Modem conversation ----

int32_t Send(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen);
/// Sends a whole zero-terminated text, a text longer than Send's 16-bit count in
/// pieces of 32,767 bytes. The last piece's answer; 0 for null or "".
int32_t SendText(tagTAZU* lpTazu, const char* text);
uint16_t SendCapture(tagTAZU* lpTazu, const char* lpszToSend, const char* lpszToCapture);
uint16_t SendPromptCapture(tagTAZU* lpTazu, const char* lpszToSend, const char* lpszToCapture,
                           const char* lpszPrompt);
uint16_t ModemCommand(tagTAZU* lpTazu, const char* szCmd);
uint16_t Dial(tagTAZU* lpTazu, const char* szPhone);
uint16_t Hangup(tagTAZU* lpTazu);
uint16_t PostConnectErr(tagTAZU* lpTazu, uint16_t wRet);

// ---- Timer, time-outs and waiting ----

void ResetTimer(tagTAZU* lpTazu);
void SetTimeout(tagTAZU* lpTazu, uint32_t dwSecs);
uint16_t GetTimeout(tagTAZU* lpTazu, uint32_t* dwSecs);
void TimerProc(tagTAZU* lpTazu);
void Wait(tagTAZU* lpTazu, uint32_t dwMsec);
/// Stores lUserError, zero-extended, at plErr. Always 1.
int32_t LastError(tagTAZU* lpTazu, uint32_t* plErr);
/// Clears lUserError. Always 1.
int32_t ResetError(tagTAZU* lpTazu);
uint16_t tazuDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- Internal helpers shared by the toolkit's files ----

/// Milliseconds until the capture loop must look at the clock again: the end of
/// the time-out or the next poll request, whichever comes first (0 when due).
uint32_t MsUntilNextDeadline(const tagTAZU* lpTazu);
/// Reads the port's error state until the driver reports no error (at most 16
/// times, so a port that keeps failing cannot hold the caller).
void ClearCommErrors(int idComDev);
/// For the quit message a wait took off the queue: puts it back for the main loop
/// and answers true (the wait must end); false for any other message.
bool LeaveQuitForMainLoop(const MSG& msg);
/// True while a hang-up runs; transactions that use the line are refused meanwhile.
bool HangupInProgress();
