// SPDX-License-Identifier: GPL-3.0-or-later
// The host's serial port: opening it with the settings of the terminal record,
// reading what arrives and writing what the engine and the user send.
//
// Every block read goes first to the engine (the server record's lpfnOutProc)
// and then to the screen. Reading is driven by the port driver's notifications
// and, whatever they do, by the poll on the 50 ms timer and on the engine's
// WM_SVRPOLL, which moves waiting bytes in while a capture waits. The port is
// held exclusively while open: another program (or another host) opening the
// same device fails, and so does this host when another program holds it.
#pragma once

#include <cstdint>

#include "host/tty_info.h"

/// Port notification codes (lParam of WM_COMMNOTIFY).
constexpr LPARAM kNotifyReceive = 0x0001;
constexpr LPARAM kNotifyEvent = 0x0004;
/// Bytes read at once, and the receive notification threshold.
constexpr int kReadBlockSize = 80;
constexpr unsigned kCommQueueSize = 4096;

/// Opens "COMn" (n = bPort), configures it, asks for notifications, raises DTR,
/// shows the caret when the window has the focus, enables Disconnect and grays
/// Connect. 1 open; 0 when the port is missing or busy or refuses the settings
/// (it is then closed again and fConnected stays 0).
uint16_t OpenConnection(HWND hWnd);
/// Writes the record's rate, data bits, parity, stop bits and flow control to the
/// open port. 1 when the driver accepts them, 0 otherwise (or without record).
uint16_t SetupConnection(HWND hWnd);
/// Closes an open port (notifications off, caret hidden, DTR lowered); in every
/// case grays Disconnect and enables Connect. 1, 0 without record.
uint16_t CloseConnection(HWND hWnd);
/// Handles a port notification: reads blocks and writes them (engine, then screen)
/// until a message waits for the window and fewer than 80 bytes wait (receive
/// mode; only code 1 is handled), or until a message waits and a read found
/// nothing (event mode). 1 handled, 0 ignored.
uint16_t ProcessCOMMNotification(HWND hWnd, WPARAM wParam, LPARAM lParam);
/// Reads up to nMaxLength bytes; a read that reports an error still counts the
/// bytes it read, and the error state is cleared. The count read.
int16_t ReadCommBlock(HWND hWnd, char* lpszBlock, int16_t nMaxLength);
/// Writes one byte to the port. 1.
uint16_t WriteCommByte(HWND hWnd, uint8_t bByte);
/// A typed character: written to the port and, with local echo, to the screen
/// (and so to the engine). 1 sent, 0 not connected.
uint16_t ProcessTTYCharacter(HWND hWnd, uint8_t bOut);
/// The poll (timer 22 and WM_SVRPOLL): while the engine's line is connected and
/// bytes wait, handles a receive notification at once.
void PollTTYPort(HWND hWnd);
/// SVRREQ_WRITE: writes the descriptor's bytes when the port is open. 0.
LRESULT WriteTTYRequest(HWND hWnd, LPARAM lParam);
/// The highest port number the settings dialog offers for this record.
int HighestTTYPort(const tagTTYINFO* info);
