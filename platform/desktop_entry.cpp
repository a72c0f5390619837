// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <set>

namespace plat {
namespace {

// Finds the program the desktop names for a category by scanning the .desktop files of the
// application folders. DesktopApplicationOf reads each file and hands its text to
// ParseDesktopEntry, which collects the keys of the entry group and lets DesktopExecWords split
// the command line. An unusable command line travels as an empty word list, which makes the search
// pass over that entry. The helpers keep no state between calls.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Empty items are dropped, so the usual closing semicolon adds nothing: "Network;Dialup;" gives
// two items.
std::vector<std::string> SplitList(std::string_view list) {
    std::vector<std::string> items;
    std::string item;
    for (char c : list) {
        if (c == ';') {
            if (!item.empty()) items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty()) items.push_back(item);
    return items;
}

bool IsTrue(std::string_view value) {
    return value == "true";
}

// The field codes an entry may carry; each stands for arguments we never pass.
bool IsFieldCode(char c) {
    return std::string_view("fFuUdDnNickvm").find(c) != std::string_view::npos;
}

}  // namespace

std::vector<std::string> DesktopExecWords(std::string_view exec) {
    std::vector<std::string> words;
    std::string word;
    // inWord tells an empty quoted word from no word at all, so "" still yields an argument.
    // dropped marks a word that held a field code.
    bool inWord = false, quoted = false, dropped = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                // Closing the quote does not end the word; text that follows directly is joined to
                // it, as in "my "app, which gives one word.
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() &&
                       std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
                word += exec[++i];
            } else {
                word += c;
            }
        } else if (c == ' ' || c == '\t') {
            // A word made of nothing but a field code disappears, while one with other text stays:
            // "app --open=%f %U" gives "app" and "--open=".
            if (inWord && !(dropped && word.empty())) words.push_back(word);
            word.clear();
            inWord = dropped = false;
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == '%') {
            // A lone percent sign at the end breaks the rules, and the whole line is rejected
            // rather than returned in part.
            if (i + 1 >= exec.size()) return {};
            const char code = exec[++i];
            if (code == '%') {
                word += '%';
            } else if (IsFieldCode(code)) {
                dropped = true;
            } else {
                return {};
            }
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) return {};
    // The last word has no blank after it, so it is stored here under the same condition as in the
    // loop.
    if (inWord && !(dropped && word.empty())) words.push_back(word);
    return words;
}

DesktopEntry ParseDesktopEntry(std::string_view text) {
    DesktopEntry entry;
    bool inEntryGroup = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // Without a final newline the rest of the text is the last line; removing all of it ends
        // the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Any other group header switches reading off, so an Exec in an action group cannot
            // replace the entry's own.
            inEntryGroup = line == "[Desktop Entry]";
            continue;
        }
        // Only the first equals sign separates key and value, so "Exec=env A=1 app" keeps "env A=1
        // app" as its value. If a key is repeated, the last one counts.
        const size_t equals = line.find('=');
        if (!inEntryGroup || equals == std::string_view::npos) continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (key == "Type") entry.szType = value;
        if (key == "Categories") entry.categories = SplitList(value);
        if (key == "Exec") entry.exec = DesktopExecWords(value);
        if (key == "TryExec") entry.szTryExec = value;
        if (key == "Hidden") entry.bHidden = IsTrue(value);
    }
    return entry;
}

std::vector<std::string> DesktopApplicationOf(const std::string& category) {
    // The first entry of a desktop file id wins: the user's own folder comes first
    // and hides the system's entry of the same name.
    std::set<QString> seen;
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name :
             dir.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
            // The name is recorded before the file is examined, so a user's entry that is hidden
            // or unusable still masks the system's entry of that name.
            if (!seen.insert(name).second) continue;
            QFile file(dir.filePath(name));
            // Files above 1 MiB are passed over before they are read into memory.
            if (file.size() > (1 << 20) || !file.open(QIODevice::ReadOnly)) continue;
            const QByteArray text = file.readAll();
            // The view points into text, which must outlive the parse; the entry holds its own
            // copies.
            DesktopEntry entry = ParseDesktopEntry(std::string_view(text.constData(), text.size()));
            if (entry.szType != "Application" || entry.bHidden || entry.exec.empty()) continue;
            bool named = false;
            for (const std::string& item : entry.categories) named = named || item == category;
            if (!named) continue;
            if (!entry.szTryExec.empty() &&
                QStandardPaths::findExecutable(QString::fromStdString(entry.szTryExec)).isEmpty())
                continue;
            // Only the first word is looked up and replaced by the path found; the arguments after
            // it stay as parsed. The emptiness check above makes front() valid.
            const QString program =
                QStandardPaths::findExecutable(QString::fromStdString(entry.exec.front()));
            if (program.isEmpty()) continue;
            entry.exec.front() = program.toStdString();
            return entry.exec;
        }
    }
    return {};
}

}  // namespace plat
