// SPDX-License-Identifier: GPL-3.0-or-later
// The serial communications driver: COMn devices over termios.
//
// "COMn" maps to a device path through [ports] of win.ini (COM1=/dev/ttyUSB0),
// default /dev/ttyS<n-1>. Identifiers are small non-negative integers; errors are
// negative codes (IE_*). Receive notifications arrive as WM_COMMNOTIFY posted to
// the window given to EnableCommNotification (wParam: the identifier, lParam: CN_*).
#pragma once

#include <string>

#include "platform/types.h"

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

// OpenComm errors.
constexpr int IE_BADID = -1;
constexpr int IE_OPEN = -2;  // already open
constexpr int IE_NOPEN = -3;
constexpr int IE_MEMORY = -4;
constexpr int IE_DEFAULT = -5;
constexpr int IE_HARDWARE = -10;
constexpr int IE_BYTESIZE = -11;
constexpr int IE_BAUDRATE = -12;
/// The device is not one to send to (see comm_trust.h); CommRefusal says why.
constexpr int IE_REFUSED = -20;

// Rate codes of the old driver; plain rates are accepted too.
constexpr UINT CBR_110 = 0xFF10;
constexpr UINT CBR_300 = 0xFF11;
constexpr UINT CBR_600 = 0xFF12;
constexpr UINT CBR_1200 = 0xFF13;
constexpr UINT CBR_2400 = 0xFF14;
constexpr UINT CBR_4800 = 0xFF15;
constexpr UINT CBR_9600 = 0xFF16;
constexpr UINT CBR_14400 = 0xFF17;
constexpr UINT CBR_19200 = 0xFF18;
constexpr UINT CBR_38400 = 0xFF1B;
constexpr UINT CBR_56000 = 0xFF1F;
constexpr UINT CBR_128000 = 0xFF23;
constexpr UINT CBR_256000 = 0xFF27;

constexpr BYTE NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2, MARKPARITY = 3, SPACEPARITY = 4;
constexpr BYTE ONESTOPBIT = 0, ONE5STOPBITS = 1, TWOSTOPBITS = 2;

// EscapeCommFunction codes.
constexpr int SETXOFF = 1, SETXON = 2, SETRTS = 3, CLRRTS = 4, SETDTR = 5, CLRDTR = 6;

// Event mask bits.
constexpr UINT EV_RXCHAR = 0x0001, EV_RXFLAG = 0x0002, EV_TXEMPTY = 0x0004, EV_CTS = 0x0008,
               EV_DSR = 0x0010, EV_RLSD = 0x0020, EV_BREAK = 0x0040, EV_ERR = 0x0080,
               EV_RING = 0x0100;

// WM_COMMNOTIFY lParam bits.
constexpr LPARAM CN_RECEIVE = 0x0001, CN_TRANSMIT = 0x0002, CN_EVENT = 0x0004;

// GetCommError error bits.
constexpr UINT CE_RXOVER = 0x0001, CE_OVERRUN = 0x0002, CE_RXPARITY = 0x0004, CE_FRAME = 0x0008,
               CE_BREAK = 0x0010, CE_TXFULL = 0x0100, CE_IOE = 0x0400, CE_MODE = 0x8000;

/// Device control block: the port's settings.
struct DCB {
    BYTE Id = 0;           // identifier from OpenComm
    UINT BaudRate = 9600;  // CBR_* code or plain rate
    BYTE ByteSize = 8;     // 5..8
    BYTE Parity = NOPARITY;
    BYTE StopBits = ONESTOPBIT;
    bool fDtrDisable = false;  // DTR low while open
    bool fRtsDisable = false;
    bool fOutxCtsFlow = false;  // RTS/CTS hardware flow control
    bool fOutxDsrFlow = false;  // DTR/DSR flow control (treated as hardware flow)
    bool fOutX = false;         // XON/XOFF on output
    bool fInX = false;          // XON/XOFF on input
    char XonChar = 0x11;
    char XoffChar = 0x13;
};

/// Queue status from GetCommError.
struct COMSTAT {
    BYTE status = 0;
    UINT cbInQue = 0;   // bytes waiting to be read
    UINT cbOutQue = 0;  // bytes not yet sent
};

/// Opens "COMn" (n from 1 to 255) as identifier n-1. Returns the identifier or an
/// IE_* code (< 0): IE_BADID when the name is not COMn or maps to nothing, IE_OPEN
/// when this process has it open already or another program holds the device,
/// IE_HARDWARE when the device cannot be opened or is no terminal.
/// IE_REFUSED when the device, after its links, is no character device, is
/// another user's pseudo-terminal or is reached through a link others may change:
/// then nothing was written to it.
int OpenComm(const char* portName, UINT cbInQueue, UINT cbOutQueue);
/// Why the last OpenComm of the port answered IE_REFUSED ("" when it did not).
std::string CommRefusal(const char* portName);
/// Closes the port; 0 on success, negative for an unknown identifier.
int CloseComm(int idComDev);
/// Applies the settings to the port named by dcb->Id. 0 or an IE_* code
/// (IE_BAUDRATE, IE_BYTESIZE, IE_DEFAULT); nothing changes on failure.
int SetCommState(const DCB* dcb);
/// Reads the current settings; 0 or negative.
int GetCommState(int idComDev, DCB* dcb);
/// Reads at most size bytes that are waiting, never blocks. Returns the count; a
/// negative count (its magnitude the bytes read) when an error is pending
/// (GetCommError tells which). 0 for an unknown identifier.
int ReadComm(int idComDev, void* buffer, int size);
/// Writes the bytes, keeping what the device cannot take yet in the transmit
/// queue; returns the count accepted, negative (its magnitude the count accepted)
/// when the queue overflowed (CE_TXFULL) or the device failed (CE_IOE). 0 for an
/// unknown identifier.
int WriteComm(int idComDev, const void* buffer, int size);
/// Returns and clears the error bits (CE_*; CE_MODE for an unknown identifier);
/// fills stat (may be null).
int GetCommError(int idComDev, COMSTAT* stat);
/// Line-control escapes (SETDTR, CLRDTR, SETRTS, CLRRTS, ...). 0 or negative.
long EscapeCommFunction(int idComDev, int function);
/// Posts WM_COMMNOTIFY to hwnd when bytes arrive (CN_RECEIVE) or a masked event
/// happens (CN_EVENT). hwnd 0 turns notifications off. TRUE on success.
BOOL EnableCommNotification(int idComDev, HWND hwnd, int cbWriteNotify, int cbOutQueue);
/// Sets the event mask; returns a pointer to the event word (events seen since
/// the last GetCommEventMask), nullptr for an unknown identifier.
UINT* SetCommEventMask(int idComDev, UINT mask);
/// Returns the events seen and clears those in clearMask.
UINT GetCommEventMask(int idComDev, int clearMask);
/// Discards the transmit (queue 0) or receive (queue 1) queue. 0 or negative.
int FlushComm(int idComDev, int queue);

/// The device path "COMn" maps to ("" when it maps to nothing).
std::string CommDevicePath(const char* portName);
/// The file descriptor behind an identifier (for notifiers), -1 when unknown.
int CommFileDescriptor(int idComDev);

#pragma GCC visibility pop
