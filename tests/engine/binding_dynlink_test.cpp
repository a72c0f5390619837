// SPDX-License-Identifier: GPL-3.0-or-later
// Binding a plug-in by name through the real loader, and ending it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/binding.h"
#include "platform/library.h"
#include "tests/testplugin/server_fixture.h"

namespace {

namespace journal = plugin_journal;

// Binds test plug-ins with DYNLINK and ends them with FREELINK, DYNLINKERR or FREECONNECTOR, then
// compares two views of the result. One is the server record, with its module handle and entry
// slots; the other is the journal, in which the plug-in's loads, calls and unloads appear in
// order. The names here are written out apart from kBindingOrder so that a reordering there is
// caught. Their order matters, because a lookup that stops at a missing name leaves the later ones
// unresolved.
const char* const kBindingOrderNames[] = {
    "StockSymbol", "Username",    "Password",       "PhoneNumber",   "Login",
    "Logout",      "ModemInit",   "ModemTerm",      "ModemHangUp",   "Stock",
    "NewsNatl",    "NewsIntl",    "NewsHead",       "NewsAvailable", "NewsStory",
    "NewsMore",    "NewsNext",    "MailSendTo",     "MailSendSubj",  "MailSendBody",
    "MailSend",    "InitSvc",     "TermSvc",        "MailAvailable", "MailSubj",
    "MailBody",    "MailNext",    "NewsEntertain",  "NewsBusiness",  "NewsSymbol",
    "TrendSymbol", "TrendPeriod", "TrendStartDate", "TrendEndDate",  "TrendDate",
    "TrendHi",     "TrendLo",     "TrendClose",     "TrendVolume",   "TrendAvailable",
    "TrendNext",   "TrendFetch"};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Reads each slot through the offset kept in the binding table, so the count covers exactly the
// entries that the table lists and no other field of the record.
int FilledSlots(const tagTAZU* t) {
    int filled = 0;
    for (const PluginEntry& entry : kBindingOrder) filled += ReadSlot(t, entry.slot) != nullptr;
    return filled;
}

// Matches the library file as well as the event, so the release of another library is not counted.
int Unloads(const std::string& file) {
    int n = 0;
    for (const PluginCallRecord& call : journal::Calls())
        n += call.entry == "unload" && call.library == file;
    return n;
}

TEST(BindingOrder, NamesTheSlotOfEachEntryInTheOrderTheyAreResolved) {
    // An assertion rather than an expectation: the loop indexes the 42 names above by the table's
    // own count and would run past them if that count grew.
    ASSERT_EQ(kPluginEntryCount, 42);
    for (int i = 0; i < kPluginEntryCount; ++i) {
        SCOPED_TRACE(kBindingOrderNames[i]);
        EXPECT_STREQ(kBindingOrder[i].name, kBindingOrderNames[i]);
    }
    // Spot checks that a name is paired with its own field. Counting from 0 in the list above,
    // Stock is 9, NewsNatl is 10 and InitSvc is 21.
    EXPECT_EQ(kBindingOrder[9].slot, offsetof(tagTAZU, lpfnStock));
    EXPECT_EQ(kBindingOrder[10].slot, offsetof(tagTAZU, lpfnNewsNatl));
    EXPECT_EQ(kBindingOrder[21].slot, offsetof(tagTAZU, lpfnInitSvc));
}

TEST(DynLink, BindsAll42EntriesAndStartsThePluginWithTheReplyHeap) {
    ServerFixture server;
    tagTAZU* t = server.tazu();
    ASSERT_EQ(DYNLINK(t, "TESTPLUG.DLL"), 1);
    // By the 16-bit Windows convention, LoadLibrary results below 32 are error codes, so a real
    // module handle starts at 32.
    EXPECT_GE(t->hSvcDLL, 32);
    EXPECT_EQ(FilledSlots(t), 42);
    for (const PluginEntry& entry : kBindingOrder) {
        SCOPED_TRACE(entry.name);
        // Entries have different function types, so both sides are cast to a plain address before
        // they are compared.
        EXPECT_EQ(reinterpret_cast<void*>(ReadSlot(t, entry.slot)),
                  reinterpret_cast<void*>(GetProcAddress(t->hSvcDLL, entry.name)));
    }
    ASSERT_EQ(journal::Count("InitSvc"), 1);
    const PluginCallRecord* init = journal::Last("InitSvc");
    EXPECT_EQ(init->tazu, t);
    EXPECT_NE(t->wHeap, 0);
    EXPECT_EQ(init->wMem, t->wMem);
    EXPECT_EQ(init->wHeap, t->wHeap);
    EXPECT_EQ(journal::Count("TermSvc"), 0);
}

TEST(DynLink, ALibraryLackingAnyOneEntryLeavesTheServerUnboundAndIsReleased) {
    for (int missing = 0; missing < kPluginEntryCount; ++missing) {
        const std::string name = kBindingOrderNames[missing];
        SCOPED_TRACE(name);
        // A fresh server for each round keeps a slot filled in an earlier round from being counted
        // in this one.
        ServerFixture server;
        tagTAZU* t = server.tazu();
        const std::string dll = "TPNO_" + name + ".DLL";
        EXPECT_EQ(DYNLINK(t, dll.c_str()), 0);
        EXPECT_EQ(t->hSvcDLL, 0);
        EXPECT_EQ(journal::Count("InitSvc"), 0);
        // Only TermSvc's slot survives the clearing, and only when the lookup got
        // that far: the names after the missing one are never looked up.
        const bool termSvcResolved = missing > 22;
        // TermSvc has index 22. With TermSvc itself missing, 22 > 22 is false and no slot is left;
        // with MailAvailable missing, at 23, TermSvc was already resolved and its slot is the one
        // that remains.
        EXPECT_EQ(t->lpfnTermSvc != nullptr, termSvcResolved);
        EXPECT_EQ(FilledSlots(t), termSvcResolved ? 1 : 0);
        // The library was loaded before its entries were looked up, so the failed binding must
        // give back that one reference. For Stock, TPNO_Stock.DLL is journalled as
        // libtpno_stock.so.
        EXPECT_EQ(Unloads("libtpno_" + Lower(name) + ".so"), 1);
    }
}

TEST(DynLink, ANameTheLoaderRefusesOrCannotFindBindsNothing) {
    const char* const names[] = {"NOSUCH.DLL", "", "../plugins/TESTPLUG.DLL",
                                 "plugins/libtestplug.so", "/lib/libtestplug.so"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ServerFixture server;
        tagTAZU* t = server.tazu();
        EXPECT_EQ(DYNLINK(t, name), 0);
        EXPECT_EQ(t->hSvcDLL, 0);
        EXPECT_EQ(FilledSlots(t), 0);
        // The journal is wholly empty, so not even a load took place for these names.
        EXPECT_TRUE(journal::Calls().empty());
    }
    ServerFixture server;
    EXPECT_EQ(DYNLINK(server.tazu(), nullptr), 0);
}

TEST(DynLinkErr, ClearsEverySlotButTermSvcAndTheModuleWithoutReleasingIt) {
    ServerFixture server;
    tagTAZU* t = server.tazu();
    ASSERT_EQ(DYNLINK(t, "TESTPLUG.DLL"), 1);
    // Kept aside because DYNLINKERR zeroes the handle without releasing the library, and the
    // clean-up below would have nothing to free.
    const HMODULE module = t->hSvcDLL;
    EXPECT_EQ(DYNLINKERR(t), 0);
    EXPECT_EQ(t->hSvcDLL, 0);
    // The unary plus yields a copy of the pointer, so the macro binds its reference to that value
    // and not to the field of the record.
    EXPECT_NE(+t->lpfnTermSvc, nullptr);
    EXPECT_EQ(FilledSlots(t), 1);
    EXPECT_EQ(journal::Count("unload"), 0);
    EXPECT_EQ(journal::Count("TermSvc"), 0);
    FreeLibrary(module);  // the test's own clean-up of the binding it emptied
    EXPECT_EQ(journal::Count("unload"), 1);
}

TEST(FreeLink, EndsThePluginThenReleasesItsLibraryKeepingTheSlots) {
    ServerFixture server;
    tagTAZU* t = server.tazu();
    ASSERT_EQ(DYNLINK(t, "TESTPLUG.DLL"), 1);
    const HMODULE module = t->hSvcDLL;
    FREELINK(t);
    // TermSvc has to come before the unload, since its code lives in the library being released.
    EXPECT_EQ(journal::Entries(),
              (std::vector<std::string>{"load", "InitSvc", "TermSvc", "unload"}));
    const PluginCallRecord* term = journal::Last("TermSvc");
    EXPECT_EQ(term->tazu, t);
    EXPECT_EQ(term->wMem, t->wMem);
    EXPECT_EQ(term->wHeap, t->wHeap);
    EXPECT_EQ(t->hSvcDLL, module);
    EXPECT_EQ(FilledSlots(t), 42);
    DYNLINKERR(t);
    // FREELINK left the handle and all 42 slots as they were. This clearing is what makes the
    // second FREELINK harmless: TermSvc's slot is still filled, but the module handle is 0.
    EXPECT_EQ(FilledSlots(t), 1);
    FREELINK(t);  // nothing bound: nothing ends twice
    EXPECT_EQ(journal::Count("TermSvc"), 1);
}

TEST(FreeConnector, LeavesTheBindingEmpty) {
    ServerFixture server;
    tagTAZU* t = server.tazu();
    ASSERT_EQ(DYNLINK(t, "TESTPLUG.DLL"), 1);
    EXPECT_EQ(FREECONNECTOR(t), 1);
    EXPECT_EQ(t->hSvcDLL, 0);
    EXPECT_EQ(journal::Count("TermSvc"), 1);
    EXPECT_EQ(journal::Count("unload"), 1);
    // The end state is that of FREELINK followed by DYNLINKERR: plug-in ended, library released,
    // handle zero, and TermSvc's slot alone still filled.
    EXPECT_EQ(FilledSlots(t), 1);
}

TEST(DynLink, ASecondBindingOverwritesTheFirstWithoutEndingIt) {
    ServerFixture server;
    tagTAZU* t = server.tazu();
    ASSERT_EQ(DYNLINK(t, "TESTPLUG.DLL"), 1);
    ASSERT_EQ(DYNLINK(t, "TESTPLUG.DLL"), 1);
    EXPECT_EQ(journal::Count("InitSvc"), 2);
    EXPECT_EQ(journal::Count("TermSvc"), 0);
    FREECONNECTOR(t);
    EXPECT_EQ(journal::Count("TermSvc"), 1);
    // The first binding's reference is the one that was never ended.
    HMODULE stillLoaded = LoadLibrary("TESTPLUG.DLL");
    // Two bindings took two references and FREECONNECTOR gave one back. The LoadLibrary above
    // makes it two again without a new load, so it takes two FreeLibrary calls to reach the single
    // unload.
    EXPECT_EQ(journal::Count("load"), 1);
    FreeLibrary(stillLoaded);
    FreeLibrary(stillLoaded);
    EXPECT_EQ(journal::Count("unload"), 1);
}

TEST(PluginCall, ALibraryEndedWhileOneOfItsEntriesRunsStaysMappedUntilTheEntryReturns) {
    ServerFixture server;
    tagTAZU* t = server.tazu();
    ASSERT_EQ(DYNLINK(t, "TESTPLUG.DLL"), 1);
    journal::Script().onCall = [](const std::string& entry, tagTAZU* lpTazu) {
        // The nested FREECONNECTOR makes the plug-in run TermSvc, which must not start the same
        // ending again.
        if (entry != "Login") return;
        FREECONNECTOR(lpTazu);  // as a nested Logout or Connect write would
        PluginCallRecord marker;
        marker.entry = "after-nested-end";
        journal::Calls().push_back(marker);
    };
    {
        // Marks a plug-in entry as running for the length of this block. The unload asked for
        // inside Login is held back until this object is destroyed, which is why it is journalled
        // after the marker.
        PluginCall running;
        EntryOf<TAZUFNVOID>(ReadSlot(t, offsetof(tagTAZU, lpfnLogin)))(t);
        EXPECT_EQ(journal::Count("unload"), 0);
    }
    EXPECT_EQ(journal::Entries(), (std::vector<std::string>{"load", "InitSvc", "Login", "TermSvc",
                                                            "after-nested-end", "unload"}));
    EXPECT_EQ(PluginCallDepth(), 0);
}

TEST(Exports, EveryBindingAndAdapterEntryIsThereUnderItsUpperCaseName) {
    const char* const names[] = {"TAZUWINDOWPROC", "DYNLINK", "DYNLINKERR", "FREELINK", "FNSTRING",
                                 "FNLONG",         "FNWORD",  "FNVOID",     "FNSTOCK",  "TEXTPROC",
                                 "SENDSTR",        "LOGFILE", "INIT0"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // RTLD_DEFAULT searches the symbols visible to the whole process, so a name that is linked
        // in but not exported would come back null.
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr);
    }
    EXPECT_EQ(INIT0(), 1);
}

}  // namespace
