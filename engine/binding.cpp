// Binding a plug-in library by name and ending it.
#include "engine/binding.h"

#include <cstring>

#include "platform/library.h"

#define TAZU_ENTRY(name) \
    { #name, offsetof(tagTAZU, lpfn##name) }

const PluginEntry kBindingOrder[kPluginEntryCount] = {
    TAZU_ENTRY(StockSymbol),    TAZU_ENTRY(Username),      TAZU_ENTRY(Password),
    TAZU_ENTRY(PhoneNumber),    TAZU_ENTRY(Login),         TAZU_ENTRY(Logout),
    TAZU_ENTRY(ModemInit),      TAZU_ENTRY(ModemTerm),     TAZU_ENTRY(ModemHangUp),
    TAZU_ENTRY(Stock),          TAZU_ENTRY(NewsNatl),      TAZU_ENTRY(NewsIntl),
    TAZU_ENTRY(NewsHead),       TAZU_ENTRY(NewsAvailable), TAZU_ENTRY(NewsStory),
    TAZU_ENTRY(NewsMore),       TAZU_ENTRY(NewsNext),      TAZU_ENTRY(MailSendTo),
    TAZU_ENTRY(MailSendSubj),   TAZU_ENTRY(MailSendBody),  TAZU_ENTRY(MailSend),
    TAZU_ENTRY(InitSvc),        TAZU_ENTRY(TermSvc),       TAZU_ENTRY(MailAvailable),
    TAZU_ENTRY(MailSubj),       TAZU_ENTRY(MailBody),      TAZU_ENTRY(MailNext),
    TAZU_ENTRY(NewsEntertain),  TAZU_ENTRY(NewsBusiness),  TAZU_ENTRY(NewsSymbol),
    TAZU_ENTRY(TrendSymbol),    TAZU_ENTRY(TrendPeriod),   TAZU_ENTRY(TrendStartDate),
    TAZU_ENTRY(TrendEndDate),   TAZU_ENTRY(TrendDate),     TAZU_ENTRY(TrendHi),
    TAZU_ENTRY(TrendLo),        TAZU_ENTRY(TrendClose),    TAZU_ENTRY(TrendVolume),
    TAZU_ENTRY(TrendAvailable), TAZU_ENTRY(TrendNext),     TAZU_ENTRY(TrendFetch),
};

#undef TAZU_ENTRY

namespace {

// LoadLibrary answers a value below 32 when it fails.
constexpr HMODULE kFirstModule = 32;

bool ResolveEntries(tagTAZU* lpTazu, HMODULE hModule) {
    for (const PluginEntry& entry : kBindingOrder) {
        FARPROC found = GetProcAddress(hModule, entry.name);
        if (!found) return false;
        WriteSlot(lpTazu, entry.slot, reinterpret_cast<TAZUPROC>(found));
    }
    return true;
}

}  // namespace

TAZUPROC ReadSlot(const tagTAZU* lpTazu, size_t slot) {
    TAZUPROC entry;
    std::memcpy(&entry, reinterpret_cast<const char*>(lpTazu) + slot, sizeof entry);
    return entry;
}

void WriteSlot(tagTAZU* lpTazu, size_t slot, TAZUPROC entry) {
    std::memcpy(reinterpret_cast<char*>(lpTazu) + slot, &entry, sizeof entry);
}

uint16_t DynLink(tagTAZU* lpTazu, const char* lpszDLL) {
    if (!lpTazu) return 0;
    HMODULE hModule = lpszDLL ? LoadLibrary(lpszDLL) : 0;
    lpTazu->hSvcDLL = hModule;
    if (hModule < kFirstModule) return DynLinkErr(lpTazu);
    if (!ResolveEntries(lpTazu, hModule)) {
        // None of its entries ran, and with hSvcDLL 0 none will: let it go.
        DynLinkErr(lpTazu);
        ReleasePluginLibrary(hModule);
        return 0;
    }
    PluginCall call;
    EntryOf<TAZUFNHEAP>(lpTazu->lpfnInitSvc)(lpTazu, lpTazu->wMem, lpTazu->wHeap);
    return 1;
}

uint16_t DynLinkErr(tagTAZU* lpTazu) {
    if (!lpTazu) return 0;
    const size_t keep = offsetof(tagTAZU, lpfnTermSvc);
    for (const PluginEntry& entry : kBindingOrder)
        if (entry.slot != keep) WriteSlot(lpTazu, entry.slot, nullptr);
    lpTazu->hSvcDLL = 0;
    return 0;
}

void FreeLink(tagTAZU* lpTazu) {
    if (!lpTazu || !lpTazu->hSvcDLL) return;
    const HMODULE hModule = lpTazu->hSvcDLL;
    if (auto termSvc = EntryOf<TAZUFNHEAP>(lpTazu->lpfnTermSvc)) {
        PluginCall call;
        termSvc(lpTazu, lpTazu->wMem, lpTazu->wHeap);
    }
    ReleasePluginLibrary(hModule);
}

extern "C" uint16_t DYNLINK(tagTAZU* lpTazu, const char* lpszDLL) {
    return DynLink(lpTazu, lpszDLL);
}
extern "C" uint16_t DYNLINKERR(tagTAZU* lpTazu) {
    return DynLinkErr(lpTazu);
}
extern "C" void FREELINK(tagTAZU* lpTazu) {
    FreeLink(lpTazu);
}

// The library needs no initialisation of its own; its second start-up entry
// only reports success.
extern "C" uint16_t INIT0(void) {
    return 1;
}
