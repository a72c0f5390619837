// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/flags/flag_pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <map>
#include <tuple>

#include "app/core/builtin_currencies.h"
#include "app/core/currency_book.h"
#include "app/flags/own_flags.h"

#ifndef MONETA_FLAG_DIR
// Used only when the build does not define the folder itself.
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

// A picture's key in the cache: what it shows, how much larger than usual and
// for which pixel density.
struct PictureKey {
    std::string code;  // a country's file name, or "#<flag>" for our own pictures
    int magnify;
    qreal dpr;
    bool operator<(const PictureKey& other) const {
        return std::tie(code, magnify, dpr) < std::tie(other.code, other.magnify, other.dpr);
    }
};

QSize DeviceSize(QSize logical, qreal dpr) {
    return QSize(qRound(logical.width() * dpr), qRound(logical.height() * dpr));
}

QPixmap OwnPicture(int flag, QSize size) {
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

QPixmap MakePicture(const PictureKey& key) {
    const QSize device = DeviceSize(FlagPictureSize() * key.magnify, key.dpr);
    QPixmap picture;
    if (key.code.front() == '#') {
        // Our own pictures are drawings: drawn at the screen's own pixels.
        picture = OwnPicture(std::stoi(key.code.substr(1)), device);
    } else {
        const QString path = QString::fromStdString(FlagDirectory() + "/" + key.code + ".png");
        const QImage image(path);
        picture = image.isNull() ? DrawMissingFlag(device, QString::fromStdString(key.code))
                                 : QPixmap::fromImage(ScaleFlagImage(image, device));
    }
    picture.setDevicePixelRatio(key.dpr);
    return picture;
}

// Pictures are made once per run and density; QPixmap shares its data, so copies are cheap.
QPixmap CachedPicture(const PictureKey& key) {
    static std::map<PictureKey, QPixmap> cache;
    auto found = cache.find(key);
    if (found == cache.end()) found = cache.emplace(key, MakePicture(key)).first;
    return found->second;
}

qreal ScreenDensity() {
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return gui ? gui->devicePixelRatio() : 1.0;
}

}  // namespace

QSize FlagPictureSize() {
    return QSize(16 * kScale, 11 * kScale);
}

bool IsFlagIndex(int flag) {
    return flag >= 0 && flag < kFlagCount;
}

std::string FlagCountryCode(int flag) {
    // The range test must come first, as it guards the array access after it.
    if (!IsFlagIndex(flag) || !kCountryCodes[flag]) return {};
    return kCountryCodes[flag];
}

std::string FlagDirectory() {
    return MONETA_FLAG_DIR;
}

QImage ScaleFlagImage(const QImage& source, QSize device) {
    if (source.isNull() || device.isEmpty()) return source;
    // The flag set is pixel art: every pixel repeated a whole number of times
    // stays sharp. Only what is left to a size between two whole multiples of
    // the set's picture is smoothed, which blurs no more than that remainder.
    const QSize cell(16, 11);
    const int times =
        std::max(1, std::min(device.width() / cell.width(), device.height() / cell.height()));
    const QImage whole = source.scaled(cell * times, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (whole.size() == device) return whole;
    return whole.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QPixmap FlagPicture(int flag) {
    return FlagPicture(flag, 1, ScreenDensity());
}

QPixmap FlagPicture(int flag, int magnify, qreal dpr) {
    const std::string code = FlagCountryCode(flag);
    const std::string key =
        code.empty() ? "#" + std::to_string(IsFlagIndex(flag) ? flag : kBlankFlag) : code;
    return CachedPicture({key, std::max(1, magnify), dpr > 0 ? dpr : 1.0});
}

QPixmap UsDollarFlagPicture() {
    return CachedPicture({kUsDollarCode, 1, ScreenDensity()});
}

QPixmap SlotFlagPicture(const CurrencyBook& book, int slot) {
    if (slot == kUsDollarSlot) return UsDollarFlagPicture();
    return IsSlotIndex(slot) ? FlagPicture(book[slot].Flag) : FlagPicture(-1);
}

}  // namespace moneta
