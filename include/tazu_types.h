// SPDX-License-Identifier: GPL-3.0-or-later
/* The platform types the public interface uses, and its export macro.
 *
 * Plain C (C11) and C++; nothing but the standard <stdint.h>. The platform
 * stand-in's own headers use these same definitions.
 *
 * Window handles are 16 bits and unique across every process of the user's
 * session; WPARAM is 16 bits; LPARAM and LRESULT are pointer-sized inside a
 * process and travel as 32 bits (sign-extended on arrival) between processes. */
#ifndef TAZU_TYPES_H
#define TAZU_TYPES_H

#include <stdint.h>

typedef uint16_t HWND;
typedef uint16_t HINSTANCE;
typedef uint32_t UINT;
typedef uint16_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef int BOOL;
typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;

/* The first message number free for programs of their own. */
#define TAZU_WM_USER 0x0400

/* Marks a function a library exports. Libraries of this system, and plug-ins
 * built with -fvisibility=hidden, export exactly what carries it: a plug-in entry
 * without it is invisible to the engine, which then refuses the plug-in and names
 * the entry it lacked. */
#if defined(__GNUC__) || defined(__clang__)
#define TAZU_EXPORT __attribute__((visibility("default")))
#else
#define TAZU_EXPORT
#endif

#endif /* TAZU_TYPES_H */
