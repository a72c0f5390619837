// SPDX-License-Identifier: GPL-3.0-or-later
// How the bytes on the screen are shown: the OEM character set is code page 437,
// so the box-drawing and accented bytes an online service sends look right;
// every other character set is shown as Latin-1.
#pragma once

#include <QString>
#include <cstdint>

/// The character byte stands for in charSet (255: code page 437, else Latin-1).
/// Control bytes of code page 437 are its pictures (smileys, arrows, ...).
QChar TTYCharacter(uint8_t byte, uint8_t charSet);
/// A run of screen bytes as text.
QString TTYText(const char* bytes, int count, uint8_t charSet);
