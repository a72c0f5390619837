// A service plug-in for the engine's tests: each of the 42 entries records its
// call and its arguments in the journal and answers what the journal's script
// says. The same objects are linked into one complete plug-in and into variants
// that each lack one entry.
#include <dlfcn.h>

#include <cstring>
#include <string>

#define TAZU_DECLARE_PLUGIN_ENTRIES
#include "include/tazu.h"
#include "platform/types.h"
#include "tests/testplugin/plugin_journal.h"

namespace {

std::string ThisLibrary() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ThisLibrary), &info) || !info.dli_fname) return "?";
    const char* slash = std::strrchr(info.dli_fname, '/');
    return slash ? slash + 1 : info.dli_fname;
}

PluginCallRecord Call(const char* entry, tagTAZU* lpTazu) {
    PluginCallRecord record;
    record.entry = entry;
    record.library = ThisLibrary();
    record.tazu = lpTazu;
    return record;
}

uint16_t NoArgument(const char* entry, tagTAZU* lpTazu) {
    plugin_journal::Record(Call(entry, lpTazu));
    return 1;
}

uint16_t Text(const char* entry, tagTAZU* lpTazu, const char* lpszText) {
    PluginCallRecord record = Call(entry, lpTazu);
    record.text = lpszText ? lpszText : "(null)";
    plugin_journal::Record(std::move(record));
    return 1;
}

uint16_t Heap(const char* entry, tagTAZU* lpTazu, uint16_t wMem, uint16_t wHeap) {
    PluginCallRecord record = Call(entry, lpTazu);
    record.wMem = wMem;
    record.wHeap = wHeap;
    plugin_journal::Record(std::move(record));
    return 1;
}

uint16_t GiveText(const char* entry, tagTAZU* lpTazu, const char** lplpszText,
                  const std::optional<std::string>& text) {
    PluginCallRecord record = Call(entry, lpTazu);
    record.hadAddresses = lplpszText != nullptr;
    plugin_journal::Record(std::move(record));
    if (!lplpszText || !text) return 0;
    *lplpszText = text->c_str();
    return 1;
}

template <typename T>
uint16_t Store(const char* entry, tagTAZU* lpTazu, T* target, T value) {
    PluginCallRecord record = Call(entry, lpTazu);
    record.hadAddresses = target != nullptr;
    plugin_journal::Record(std::move(record));
    if (target) *target = value;
    return 1;
}

__attribute__((constructor)) void Loaded() {
    PluginCallRecord record = Call("load", nullptr);
    plugin_journal::Record(std::move(record));
}

__attribute__((destructor)) void Unloaded() {
    PluginCallRecord record = Call("unload", nullptr);
    plugin_journal::Record(std::move(record));
}

}  // namespace

extern "C" {

uint16_t StockSymbol(tagTAZU* lpTazu, const char* lpszSymbol, float* pfLast, float* pfCloseBid,
                     float* pfOpenAsk, float* pfHi, float* pfLo, float* pfBid, float* pfAsk,
                     int32_t* plVol) {
    float* targets[7] = {pfLast, pfCloseBid, pfOpenAsk, pfHi, pfLo, pfBid, pfAsk};
    bool allGiven = plVol != nullptr;
    for (float* target : targets) allGiven = allGiven && target;
    PluginCallRecord record = Call("StockSymbol", lpTazu);
    record.text = lpszSymbol ? lpszSymbol : "(null)";
    record.hadAddresses = allGiven;
    plugin_journal::Record(std::move(record));
    const PluginScript& script = plugin_journal::Script();
    for (int i = 0; i < 7; ++i)
        if (targets[i]) *targets[i] = script.quote[i];
    if (plVol) *plVol = script.volume;
    return 1;
}

uint16_t Username(tagTAZU* t, const char* s) {
    return Text("Username", t, s);
}
uint16_t Password(tagTAZU* t, const char* s) {
    return Text("Password", t, s);
}
uint16_t PhoneNumber(tagTAZU* t, const char* s) {
    return Text("PhoneNumber", t, s);
}
uint16_t Login(tagTAZU* t) {
    return NoArgument("Login", t);
}
uint16_t Logout(tagTAZU* t) {
    return NoArgument("Logout", t);
}
uint16_t ModemInit(tagTAZU* t, const char* s) {
    return Text("ModemInit", t, s);
}
uint16_t ModemTerm(tagTAZU* t, const char* s) {
    return Text("ModemTerm", t, s);
}
uint16_t ModemHangUp(tagTAZU* t, const char* s) {
    return Text("ModemHangUp", t, s);
}
uint16_t InitSvc(tagTAZU* t, uint16_t wMem, uint16_t wHeap) {
    return Heap("InitSvc", t, wMem, wHeap);
}
uint16_t TermSvc(tagTAZU* t, uint16_t wMem, uint16_t wHeap) {
    return Heap("TermSvc", t, wMem, wHeap);
}
uint16_t Stock(tagTAZU* t) {
    return NoArgument("Stock", t);
}
uint16_t NewsIntl(tagTAZU* t) {
    return NoArgument("NewsIntl", t);
}
uint16_t NewsNatl(tagTAZU* t) {
    return NoArgument("NewsNatl", t);
}
uint16_t NewsHead(tagTAZU* t, const char** p) {
    return GiveText("NewsHead", t, p, plugin_journal::Script().newsHead);
}
uint16_t NewsAvailable(tagTAZU* t) {
    NoArgument("NewsAvailable", t);
    return plugin_journal::Script().newsAvailable;
}
uint16_t NewsStory(tagTAZU* t, const char** p) {
    return GiveText("NewsStory", t, p, plugin_journal::Script().newsStory);
}
uint16_t NewsMore(tagTAZU* t) {
    return NoArgument("NewsMore", t);
}
uint16_t NewsNext(tagTAZU* t) {
    return NoArgument("NewsNext", t);
}
uint16_t MailSendTo(tagTAZU* t, const char* s) {
    return Text("MailSendTo", t, s);
}
uint16_t MailSendSubj(tagTAZU* t, const char* s) {
    return Text("MailSendSubj", t, s);
}
uint16_t MailSendBody(tagTAZU* t, const char* s) {
    return Text("MailSendBody", t, s);
}
uint16_t MailSend(tagTAZU* t) {
    return NoArgument("MailSend", t);
}
uint16_t MailAvailable(tagTAZU* t) {
    return NoArgument("MailAvailable", t);
}
uint16_t MailSubj(tagTAZU* t) {
    return NoArgument("MailSubj", t);
}
uint16_t MailBody(tagTAZU* t) {
    return NoArgument("MailBody", t);
}
uint16_t MailNext(tagTAZU* t) {
    return NoArgument("MailNext", t);
}
uint16_t NewsEntertain(tagTAZU* t) {
    return NoArgument("NewsEntertain", t);
}
uint16_t NewsBusiness(tagTAZU* t) {
    return NoArgument("NewsBusiness", t);
}
uint16_t NewsSymbol(tagTAZU* t, const char* s) {
    return Text("NewsSymbol", t, s);
}
uint16_t TrendSymbol(tagTAZU* t, const char* s) {
    return Text("TrendSymbol", t, s);
}
uint16_t TrendPeriod(tagTAZU* t, int32_t lValue) {
    PluginCallRecord record = Call("TrendPeriod", t);
    record.value = lValue;
    plugin_journal::Record(std::move(record));
    return 1;
}
uint16_t TrendStartDate(tagTAZU* t, const char* s) {
    return Text("TrendStartDate", t, s);
}
uint16_t TrendEndDate(tagTAZU* t, const char* s) {
    return Text("TrendEndDate", t, s);
}
uint16_t TrendDate(tagTAZU* t, const char** p) {
    return GiveText("TrendDate", t, p, plugin_journal::Script().trendDate);
}
uint16_t TrendHi(tagTAZU* t, float* p) {
    return Store("TrendHi", t, p, plugin_journal::Script().trendHi);
}
uint16_t TrendLo(tagTAZU* t, float* p) {
    return Store("TrendLo", t, p, plugin_journal::Script().trendLo);
}
uint16_t TrendClose(tagTAZU* t, float* p) {
    return Store("TrendClose", t, p, plugin_journal::Script().trendClose);
}
uint16_t TrendVolume(tagTAZU* t, int32_t* p) {
    return Store("TrendVolume", t, p, plugin_journal::Script().trendVolume);
}
uint16_t TrendAvailable(tagTAZU* t, int16_t* p) {
    return Store("TrendAvailable", t, p, plugin_journal::Script().trendAvailable);
}
uint16_t TrendNext(tagTAZU* t) {
    return NoArgument("TrendNext", t);
}
uint16_t TrendFetch(tagTAZU* t) {
    return NoArgument("TrendFetch", t);
}

}  // extern "C"
