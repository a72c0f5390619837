// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/dos_path.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

#include "platform/ascii.h"
#include "platform/profile.h"

namespace moneta {

namespace {

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::vector<std::string> PathParts(const std::string& rest) {
    std::vector<std::string> parts;
    std::string part;
    auto flush = [&] {
        if (part == "..") {
            // With nothing left to remove, ".." is ignored, so the result stays below the root.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    };
    for (char c : rest) {
        if (c == '\\' || c == '/')
            flush();
        else
            part += c;
    }
    // The last part has no separator after it and would be lost without this call.
    flush();
    return parts;
}

// The entry of dir named part, exactly or else without regard to case; part
// itself when there is none (the path then names nothing).
std::string MatchPart(const std::string& dir, const std::string& part) {
    // The exact name wins, which matters where two entries differ only in case, and it saves
    // listing the directory.
    if (QFileInfo::exists(QString::fromStdString(dir + "/" + part))) return part;
    const std::string wanted = AsciiLowered(part);
    const QStringList entries =
        QDir(QString::fromStdString(dir))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (AsciiLowered(entry.toStdString()) == wanted) return entry.toStdString();
    return part;
}

// Parts are matched from left to right because each lookup needs the real name of the directory
// above. With "CServe" on disk, "cserve" is corrected before "cis.ini" is looked up inside it.
std::string JoinMatched(std::string root, const std::vector<std::string>& parts) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    std::string path = root;
    for (const std::string& part : parts) {
        // A root of "/" is dropped before joining so that the path does not start with two
        // slashes.
        path = (path == "/" ? "" : path) + "/" + MatchPart(path.empty() ? "/" : path, part);
    }
    return path;
}

}  // namespace

std::optional<std::string> ResolveDosPath(const std::string& path) {
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
        // The [Drives] key is the upper-case letter, so "c:" and "C:" use the same entry.
        const char drive[2] = {AsciiUpper(path[0]), '\0'};
        const std::optional<std::string> root = [&]() -> std::optional<std::string> {
            char buffer[1024];
            if (GetProfileString("Drives", drive, "", buffer, sizeof buffer) == 0)
                return std::nullopt;
            return std::string(buffer);
        }();
        if (!root || root->empty() || (*root)[0] != '/') return std::nullopt;
        // The drive's current directory plays no part: "c:cis.ini" and "c:\cis.ini" give the same
        // result.
        return JoinMatched(*root, PathParts(path.substr(2)));
    }
    if (!path.empty() && path[0] == '/') return JoinMatched("/", PathParts(path));
    return std::nullopt;
}

bool DosFileExists(const std::string& path) {
    const std::optional<std::string> resolved = ResolveDosPath(path);
    // A directory of that name gives false.
    return resolved && QFileInfo(QString::fromStdString(*resolved)).isFile();
}

}  // namespace moneta
