// SPDX-License-Identifier: GPL-3.0-or-later
// The reply to a property query, staged while the engine serves it.
//
// One library-wide value holds the reply; the dispatcher clears it before it
// performs a query's action and answers what is staged afterwards, or 0 when the
// action refused the request. Every staging call names the client window and does
// nothing while no client has registered (hCli 0), so no query is answered before
// a client is known.
#pragma once

#include <cstdint>

#include "include/tazu.h"
#include "platform/types.h"

/// Stages lp as the reply. 1, or 0 (nothing staged) when hCli is 0.
uint16_t ReturnLong(HWND hCli, int32_t lp);

/// Marks the request refused: the reply is 0 whatever was staged. Always 0; does
/// nothing when hCli is 0.
uint16_t ReturnErr(HWND hCli);

/// Copies lpszProp (with its zero) into a new block of the record's reply heap
/// (wMem/wHeap) and stages the block's reference; the client frees the block after
/// copying the text. 1, or 0 (nothing staged, the request counts as refused) when
/// the reply heap is missing, hCli is 0, the text is null or no block is free.
uint16_t ReturnString(tagTAZU* lpTazu, HWND hCli, uint16_t wProp, const char* lpszProp);

/// Clears the staged reply and the refused mark.
void ClearReply();

/// The staged reply, 0 when the request was refused or nothing was staged.
uint32_t StagedReply();

/// Whether the request was refused since the last ClearReply.
bool ReplyRefused();
