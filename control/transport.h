// SPDX-License-Identifier: GPL-3.0-or-later
// Property transport: every write or read the control forwards becomes one
// transaction record (and, for a text, one request string) in the instance's
// request heap, handed to the server window with one WM_SVRREQUEST. Writes are
// sent and waited for when the instance's bBlock is non-zero, else posted;
// queries are always sent. The engine frees the record and the string; the
// control frees each reply string after copying it.
//
// Common guard: with no instance record, no server window or no heap nothing is
// sent. A server window found gone (a send to it answered 0 and it no longer
// exists, or a post to it failed) is forgotten at once, so no later transaction
// can reach whatever window reuses its handle; the instance then counts as
// having no host.
#pragma once

#include <cstdint>
#include <string>

#include "include/tazu.h"
#include "include/tazuv.h"
#include "platform/gui/custom_control.h"

namespace tazuv {

/// What LastError reads once there is no host to ask: the server window closed.
constexpr int32_t kHostGoneError = TAZU_ERR_CLOSED;
/// The text of a string read that got no reply string.
constexpr char kNotAvailable[] = "Not Available.";

/// True when the common guard lets a transaction through.
bool HasServer(const tagTAZUCLI* lpTazuCli);

/// Write of a text property: a request string and a record, sent or posted by bBlock.
void SetPropString(tagTAZUCLI* lpTazuCli, uint16_t wProp, const char* lpszProp);
/// Write of a number property (boolean, short, long) with lProp as it is.
void SetPropLong(tagTAZUCLI* lpTazuCli, uint16_t wProp, int32_t lProp);

/// Query of a text property, always sent. 1 with the 32-bit reply (a block
/// reference into the host's reply heap, or 0 for none) in *plpszString; 0 when
/// no query was sent or no host answered it.
int16_t GetPropString(tagTAZUCLI* lpTazuCli, uint16_t wProp, uint32_t* plpszString);
/// Query of a number property, always sent. 1 with the reply in *lpProp; 0 when
/// no query was sent or no host answered it.
int16_t GetPropLong(tagTAZUCLI* lpTazuCli, uint16_t wProp, int32_t* lpProp);

/// Copies the text of a reply string (never reading past its block) and frees
/// the block. False, nothing freed, when the reply names no string.
bool TakeReplyString(uint32_t reply, std::string* text);

/// A platform string of the text; "Not Available." if the platform makes none.
HSZ MakeReplyString(HCTL hCtl, const char* lpszText);
/// A platform string holding "Not Available.".
HSZ MakeNotAvailableString(HCTL hCtl);

}  // namespace tazuv
