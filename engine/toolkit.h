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
// before use.
#pragma once

#include <cstdint>

#include "include/tazu.h"
#include "platform/types.h"

// ---- Capture end codes and limits ----

constexpr int kMaxModemLine = 252;             ///< longest command or number sent
constexpr uint32_t kPollPeriodMs = 1000;       ///< poll request at most once per this
constexpr uint32_t kModemSettleMs = 500;       ///< wait after a confirmed modem command
constexpr uint32_t kHangupTimeoutSecs = 4;     ///< time-out of the hang-up's own waits

/// True for the three end codes that mean a failed wait (-1, -2, -4).
bool IsCaptureFailure(uint16_t wCode);

// ---- Port settings and connection ----

/// Opens (bConnect non-zero) or closes (0) the line through the host window.
/// Open: 1 at once when already connected; 0 without host window; 0 and
/// lUserError -80 when the host refuses (bIsConnected unchanged); else sets
/// bIsConnected and wState to 1, flushes the host window's queue, returns 1.
/// Close: sends Disconnect even when not connected, clears bIsConnected,
/// sets wState 1, returns 1.
uint16_t Connect(tagTAZU* lpTazu, uint16_t bConnect);
/// Hands the host a rate (bps below 0xFF00, or a CBR_ code) for its next open.
/// 0 without host window, else 1.
uint16_t BaudRate(tagTAZU* lpTazu, uint16_t wBaudRate);
/// Hands the host a port number (1 = COM1) for its next open. 0 without host window, else 1.
uint16_t Port(tagTAZU* lpTazu, uint16_t wPort);
/// Hands the host a parity code (0 none .. 4 space). 0 without host window, else 1.
uint16_t Parity(tagTAZU* lpTazu, uint16_t wParity);
/// Hands the host a stop-bits code (0 one, 1 one and a half, 2 two). 0 without host window, else 1.
uint16_t StopBits(tagTAZU* lpTazu, uint16_t wStopBits);
/// Hands the host the data bits per character. 0 without host window, else 1.
uint16_t ByteSize(tagTAZU* lpTazu, uint16_t wByteSize);
/// Ends the bound plug-in (its TermSvc, then unloading) and clears the binding. Always 1.
uint16_t FreeConnector(tagTAZU* lpTazu);
/// Dispatches every message waiting for the host window (and no other) until none
/// is left. Always 1.
uint16_t ClearTTYMsgs(tagTAZU* lpTazu);
/// 1 when the line is connected and no capture is looking for its strings, else 0.
uint16_t SvrAvailable(tagTAZU* lpTazu);
/// Posts WM_SVRCOMPLETE (lParam lRtc) to the client window. 1 when posted; 0 when
/// there is no client window or the post failed.
uint16_t Complete(tagTAZU* lpTazu, int32_t lRtc);
/// Copies S to D forwards with its terminating zero (D may lie before S in the
/// same text). Returns the characters copied without the zero; 0 for null arguments.
uint16_t SafeStrMoveBack(char* D, const char* S);

// ---- Capture engine ----

/// Appends a received block (logged first, whole), turns zero bytes into blanks
/// and, while a capture runs, ends it at the lowest-index expected string found
/// anywhere in the text. A block that does not fit is dropped whole and ends the
/// capture with -4. A null block or negative length counts as empty. Always 0.
uint16_t OutProc(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen);
/// Captures without a prompt; returns the end code (see DoCapture).
uint16_t StartCapture(tagTAZU* lpTazu, char** szToCatch, uint16_t wNumCatch);
/// Captures with a prompt (null or "" for none); returns the end code.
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
/// Stops looking for the expected strings (bIsCapturing 0).
void EndCapture(tagTAZU* lpTazu);
/// Empties the capture buffer.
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

/// Flushes the host window's queue, then asks the host to write sLen bytes as
/// they are. 0 (nothing written) without record, while not connected, or for a
/// negative length; else the host's answer (0).
int32_t Send(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen);
/// Sends lpszToSend (when not null), then captures lpszToCapture. 1 when it came;
/// 0 when the wait failed and the line was hung up. The buffer is left as it is.
uint16_t SendCapture(tagTAZU* lpTazu, const char* lpszToSend, const char* lpszToCapture);
/// As SendCapture, with a prompt that must end the text.
uint16_t SendPromptCapture(tagTAZU* lpTazu, const char* lpszToSend, const char* lpszToCapture,
                           const char* lpszPrompt);
/// Sends the command with CR LF and waits for "OK\r\n", then empties the buffer
/// and waits half a second. 1 when confirmed; 0 for a null or too long (over 252)
/// command, nothing sent, or when the wait failed and the line was hung up.
uint16_t ModemCommand(tagTAZU* lpTazu, const char* szCmd);
/// Sends "ATDT", waits for its echo, sends the number with CR LF and waits for
/// CONNECT (0), BUSY (1) or NO CARRIER (2), left in wCatchNum; empties the buffer.
/// 1 for any of the three; 0 for a null or too long number, or a failed wait
/// (the line is then hung up).
uint16_t Dial(tagTAZU* lpTazu, const char* szPhone);
/// Drains the port, sends szModemTerm, waits 4 s for "OK", issues szModemHangUp
/// and closes the line; the caller's time-out is restored on every path that
/// changed it. 1 when the modem confirmed the hang-up command; 0 without terminal
/// record (nothing done), when a wait failed (line closed anyway), or when called
/// inside a hang-up already in progress (nothing done: the outer one closes).
uint16_t Hangup(tagTAZU* lpTazu);
/// For a failure code (-1, -2, -4) hangs up and returns 1; else 0.
uint16_t PostConnectErr(tagTAZU* lpTazu, uint16_t wRet);

// ---- Timer, time-outs and waiting ----

/// Starts the capture clock: dwCurTime = now.
void ResetTimer(tagTAZU* lpTazu);
/// Sets the capture time-out in seconds.
void SetTimeout(tagTAZU* lpTazu, uint32_t dwSecs);
/// Stores the capture time-out in seconds at dwSecs. Always 1.
uint16_t GetTimeout(tagTAZU* lpTazu, uint32_t* dwSecs);
/// Sends the host WM_SVRPOLL when more than 1000 ms passed since the last one and
/// ends the running capture with -1 when more than dwMaxTime seconds passed
/// since dwCurTime.
void TimerProc(tagTAZU* lpTazu);
/// Dispatches every message of the task for dwMsec milliseconds, blocking while
/// none is waiting. Looks at no capture or time-out.
void Wait(tagTAZU* lpTazu, uint32_t dwMsec);
/// Stores lUserError, zero-extended, at plErr. Always 1.
int32_t LastError(tagTAZU* lpTazu, uint32_t* plErr);
/// Clears lUserError. Always 1.
int32_t ResetError(tagTAZU* lpTazu);
/// Dialog procedure for plug-ins' dialogs: initialisation answers 0; any command
/// ends (destroys) the dialog and answers 1; everything else answers 1.
uint16_t tazuDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- Internal helpers shared by the toolkit's files ----

/// Milliseconds until the capture loop must look at the clock again: the end of
/// the time-out or the next poll request, whichever comes first (0 when due).
uint32_t MsUntilNextDeadline(const tagTAZU* lpTazu);
/// Reads the port's error state until the driver reports no error (at most 16
/// times, so a port that keeps failing cannot hold the caller).
void ClearCommErrors(int idComDev);
