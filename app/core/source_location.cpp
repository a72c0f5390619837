// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/source_location.h"

#include <QRegularExpression>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "app/core/internet_update.h"  // kMaxRatesFileBytes
#include "platform/regular_file.h"

namespace moneta {
namespace {

// Decides whether the user's text names a web address or a local file, and reads such a file.
// ReadSourceLocation looks at the scheme first: WebAddress and FileAddress check the kinds that
// can be read, other schemes are refused, and text without one becomes an absolute path. Each
// result is either a SourceLocation or a sentence for the user, which quotes at most 200 bytes of
// the input.
std::string Quoted(const std::string& text) {
    return "\"" + (text.size() > 200 ? text.substr(0, 200) + "..." : text) + "\"";
}

// The scheme of an address ("http", "file"), lower case, or "" for a file name.
// "name://..." is always an address; the schemes taken here are one without
// the slashes too, so "http:x" is no file named so.
QString SchemeOf(const QString& text) {
    // The scheme needs at least two characters, so a single letter before a colon, as in
    // "c:rates.xml", is not taken for one.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):(//)?"));
    const QRegularExpressionMatch match = scheme.match(text);
    if (!match.hasMatch()) return {};
    const QString name = match.captured(1).toLower();
    const bool known = name == u"http" || name == u"https" || name == u"file";
    return known || match.hasCaptured(2) ? name : QString();
}

// What Qt says is wrong with an address, without the source it repeats.
std::string UrlProblem(const QUrl& url) {
    QString why = url.errorString().section(u';', 0, 0).trimmed();
    if (why.isEmpty()) return "it cannot be read as an address";
    // The caller puts this text after a colon, hence the lower case. The empty test above makes
    // why[0] valid.
    why[0] = why[0].toLower();
    return why.toStdString();
}

std::variant<SourceLocation, std::string> WebAddress(const std::string& text) {
    // StrictMode reports a malformed address, where Qt's default tolerant mode would try to repair
    // it.
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    if (!url.isValid())
        return "The rates address " + Quoted(text) + " is not usable: " + UrlProblem(url) + ".";
    if (url.host().isEmpty()) return "The rates address " + Quoted(text) + " names no server.";
    return SourceLocation{SourceLocation::kWeb, text};
}

std::variant<SourceLocation, std::string> FileAddress(const std::string& text) {
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    if (!url.isValid())
        return "The file address " + Quoted(text) + " is not usable: " + UrlProblem(url) + ".";
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(u"localhost", Qt::CaseInsensitive) != 0)
        return "The file address " + Quoted(text) + " names another computer (" +
               host.toStdString() + "); only a file of this one can be read.";
    const QString path = url.path();
    if (path.isEmpty() || path == u"/")
        return "The file address " + Quoted(text) + " names no file.";
    // "file:rates.xml" arrives here with a relative path and is refused, not looked up in the
    // working folder.
    if (!path.startsWith(u'/'))
        return "The file address " + Quoted(text) +
               " names no file by its whole path (file:///folder/file).";
    return SourceLocation{SourceLocation::kFile, path.toStdString()};
}

}  // namespace

std::variant<SourceLocation, std::string> ReadSourceLocation(const std::string& text) {
    if (text.empty()) return std::string("Name the address or the file to take the rates from.");
    // System calls end a name at its first NUL, so they would open another file than the one
    // given.
    if (text.find('\0') != std::string::npos)
        return std::string(
            "The source holds a NUL character, which no address or file name holds.");
    const QString scheme = SchemeOf(QString::fromStdString(text));
    if (scheme == u"http" || scheme == u"https") return WebAddress(text);
    if (scheme == u"file") return FileAddress(text);
    if (!scheme.isEmpty())
        return "The address " + Quoted(text) + " is no http, https or file address; " +
               scheme.toStdString() + " addresses cannot be read.";
    // Made whole without Qt's file names, which take a leading ':' for one of
    // the program's own resources.
    std::error_code error;
    // Neither this nor lexically_normal needs the file to exist; a missing one is reported when it
    // is read. The normal form folds ".." by spelling alone, without following symbolic links.
    const std::filesystem::path absolute = std::filesystem::absolute(text, error);
    if (error) return "The file " + Quoted(text) + " cannot be found: " + error.message() + ".";
    return SourceLocation{SourceLocation::kFile, absolute.lexically_normal().string()};
}

std::optional<std::string> ReadLocalRatesFile(const std::string& path, std::string& error) {
    plat::FileRead read = plat::ReadRegularFile(path, static_cast<size_t>(kMaxRatesFileBytes));
    // error is set only on the ways that return std::nullopt; after a successful read it keeps its
    // earlier content.
    switch (read.status) {
        case plat::FileRead::kRead:
            return std::move(read.text);
        case plat::FileRead::kNotAFile:
            error = "The rates file " + path + " cannot be read: it is " + read.reason +
                    ", not a file.";
            break;
        case plat::FileRead::kTooLarge:
            error = "The file " + path + " is too large to be a rates file.";
            break;
        case plat::FileRead::kFailed:
            error = "The rates file " + path + " cannot be read: " + read.reason + ".";
            break;
    }
    return std::nullopt;
}

}  // namespace moneta
