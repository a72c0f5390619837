#include "app/flags/flag_pictures.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <array>
#include <map>

#include "app/core/builtin_currencies.h"
#include "app/core/currency_book.h"
#include "app/flags/own_flags.h"

#ifndef MONETA_FLAG_DIR
#define MONETA_FLAG_DIR "/usr/share/flags/countries/16x11"
#endif

namespace moneta {
namespace {

// Country picture of each built-in row, in flag-index order; nullptr where the
// row has no country.
// clang-format off
constexpr std::array<const char*, kFlagCount> kCountryCodes = {
    nullptr, "ar", "au", "be", "br", "at", "cl", "cn", "cr", "cz",           // 0-9
    "dk", "europeanunion", "eg", "fj", "fi", "ht", "hk", "hu", "is", "in",  // 10-19
    "id", "il", "kw", "my", "nl", "nz", "no", "ph", "pl", "pt",             // 20-29
    "ru", "sa", "sg", "kr", "es", "se", "tw", "th", "ae", "vn",             // 30-39
    nullptr, nullptr, nullptr, nullptr, "za", "lk", "ve", "co", "ec", "jo", // 40-49
    "lb", "pk", "bb", "gr", "om", "tr", "uy", "dz", "bs", "cu",             // 50-59
    "lu", "jm", "py", "pa", "ng", "bo", "gt", "np", "ir", "tz",             // 60-69
    "hn", "ma", "ro", "sd", "sy", "tn", "jp", "gb", "ie", "it",             // 70-79
    "fr", "de", "ch", "ca", "mx", nullptr,                                  // 80-85
};
// clang-format on

constexpr int kScale = 2;
constexpr char kUsDollarCode[] = "us";

// The flag set is pixel art: doubled without smoothing it stays sharp.
QPixmap CountryPicture(const std::string& code) {
    const QString path = QString::fromStdString(FlagDirectory() + "/" + code + ".png");
    QImage image(path);
    if (image.isNull()) return DrawMissingFlag(FlagPictureSize(), QString::fromStdString(code));
    return QPixmap::fromImage(
        image.scaled(FlagPictureSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

QPixmap OwnPicture(int flag) {
    const QSize size = FlagPictureSize();
    switch (flag) {
        case kUserDefinedFlag:
            return DrawUserDefinedFlag(size);
        case 40:
            return DrawOilFlag(size);
        case 41:
            return DrawSoybeanFlag(size);
        case 42:
            return DrawSteelFlag(size);
        case 43:
            return DrawSugarFlag(size);
        default:
            return DrawBlankFlag(size);
    }
}

// Pictures are made once per run; QPixmap shares its data, so copies are cheap.
template <typename Key, typename Make>
QPixmap Cached(std::map<Key, QPixmap>& cache, const Key& key, Make make) {
    auto found = cache.find(key);
    if (found == cache.end()) found = cache.emplace(key, make(key)).first;
    return found->second;
}

QPixmap CachedCountryPicture(const std::string& code) {
    static std::map<std::string, QPixmap> countries;
    return Cached(countries, code, CountryPicture);
}

}  // namespace

QSize FlagPictureSize() {
    return QSize(16 * kScale, 11 * kScale);
}

bool IsFlagIndex(int flag) {
    return flag >= 0 && flag < kFlagCount;
}

std::string FlagCountryCode(int flag) {
    if (!IsFlagIndex(flag) || !kCountryCodes[flag]) return {};
    return kCountryCodes[flag];
}

std::string FlagDirectory() {
    return MONETA_FLAG_DIR;
}

QPixmap FlagPicture(int flag) {
    const std::string code = FlagCountryCode(flag);
    if (!code.empty()) return CachedCountryPicture(code);
    static std::map<int, QPixmap> own;
    return Cached(own, IsFlagIndex(flag) ? flag : kBlankFlag, OwnPicture);
}

QPixmap UsDollarFlagPicture() {
    return CachedCountryPicture(kUsDollarCode);
}

QPixmap SlotFlagPicture(const CurrencyBook& book, int slot) {
    if (slot == kUsDollarSlot) return UsDollarFlagPicture();
    return IsSlotIndex(slot) ? FlagPicture(book[slot].Flag) : FlagPicture(-1);
}

}  // namespace moneta
