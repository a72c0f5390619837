// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's side of a transaction: the record and request string a client
// left in its request heap, named by the record's 32-bit block reference
// (selector << 16 | handle).
//
// The client fills the blocks before it sends or posts the request and never
// touches them again; the engine locks them to read them and frees them when the
// request has been dealt with. The blocks come from another process, so a lock
// succeeds only for a block large enough for what is read from it: a record of
// at least 8 bytes, a request string in the record's own heap whose block holds
// its terminating zero.
#pragma once

#include <cstdint>

#include "include/tazu.h"
#include "platform/types.h"

/// A request while the dispatcher serves it: its record (and, when asked for, its
/// request string) is looked up in the heap once, and every lock of this module
/// for the same reference uses that lookup until the blocks are freed; the
/// string and the record are freed together in one pass. Scopes nest with the
/// requests served inside another's action.
class ServedRequest {
  public:
    explicit ServedRequest(uint32_t lp);
    ~ServedRequest();
    ServedRequest(const ServedRequest&) = delete;
    ServedRequest& operator=(const ServedRequest&) = delete;
    /// The record, null when lp names no block large enough for one.
    tagTAZUTX* record() const { return record_; }

  private:
    tagTAZUTX* record_ = nullptr;
};

/// Sets *lplpTx to null, then locks the record named by lp and stores its
/// address there. 0 when the selector half of lp is 0 or no such record exists.
uint16_t LockTx(uint32_t lp, tagTAZUTX** lplpTx);

/// Unlocks the record lp. 0 when the selector half of lp is 0, else 1.
uint16_t UnlockTx(uint32_t lp);

/// Locks the record lp (as LockTx) and then the request string its lData names,
/// storing both addresses. When the string cannot be locked the record is
/// unlocked again, both out-pointers are null and the result is 0.
uint16_t LockTxString(uint32_t lp, tagTAZUTX** lplpTx, char** lplpStr);

/// Unlocks the request string of lpTx (when lpTx is not null), then the record.
/// 0 when the selector half of lp is 0, else 1.
uint16_t UnlockTxString(uint32_t lp, tagTAZUTX* lpTx);

/// Unlocks and frees the request string of lpTx, then the record lp. With lpTx
/// null the string is found through the record itself. Always 1.
uint16_t FreeTxString(uint32_t lp, tagTAZUTX* lpTx);

/// Frees the record lp. Always 1.
uint16_t FreeTx(uint32_t lp);
