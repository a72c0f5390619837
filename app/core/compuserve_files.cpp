// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/compuserve_files.h"

#include <QDir>
#include <iterator>

#include "app/core/com_settings.h"
#include "app/core/dos_path.h"
#include "app/core/message_service.h"
#include "platform/ascii.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "platform/windir.h"

namespace moneta {

namespace {

// Each entry ends in a backslash, so a file name can be appended directly and the entry itself can
// be returned as the directory.
constexpr const char* kDriveCandidates[] = {"c:\\cserve\\", "d:\\cserve\\", "e:\\cserve\\",
                                            "f:\\cserve\\"};

bool AskYes(const std::string& text, const std::string& title = kAppTitle) {
    return ShowMessage(text, title, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void Tell(const std::string& text, const std::string& title = kAppTitle) {
    ShowMessage(text, title, MB_OK | MB_ICONINFORMATION);
}

// The value of section/key of a file of the old system, "" when absent.
std::string ReadValue(const std::string& dosFile, const std::string& section,
                      const std::string& key) {
    // The profile reader needs a path of this machine, so the old-style path is resolved first;
    // one that does not resolve reads like a missing key.
    const std::optional<std::string> path = ResolveDosPath(dosFile);
    if (!path) return "";
    return ReadProfileString(section.c_str(), key.c_str(), "", path->c_str());
}

// "Cserve.ini" in the Windows directory, matched without regard to case.
std::optional<std::string> CserveIniPath() {
    const QDir windir(QString::fromStdString(WindowsDirectory()));
    // The directory is listed rather than one name opened, so "CSERVE.INI" is found as well where
    // file names are case-sensitive. Folders are not considered.
    for (const QString& entry : windir.entryList(QDir::Files))
        if (AsciiLowered(entry.toStdString()) == "cserve.ini")
            return windir.filePath(entry).toStdString();
    return std::nullopt;
}

// Refusing the search, having no file dialog and choosing no file all give "", which the caller
// takes as no directory found.
std::string ManualSearch(const FileAsker& askFile) {
    if (!AskYes("Unable to locate CompuServe INI file.\n\nDo you wish to manually search for it?",
                "Configure CompuServe Settings"))
        return "";
    if (!askFile) return "";
    const std::optional<std::string> chosen = askFile(
        "CompuServe Initiazation Files", "", "CIS Initialize File (CIS.INI);;All Files(*.*) (*.*)");
    if (!chosen || chosen->empty()) return "";
    Tell("Attempting to interpret: " + *chosen + ".", "CompuServe Settings");
    // The file name "cis.ini" goes; a shorter choice leaves no directory.
    return chosen->size() > 7 ? chosen->substr(0, chosen->size() - 7) : "";
}

// The active session's name is part of the section name: for "Home" the number comes from "Primary
// Network (Home)".
void OfferPhone(AutoConfigureFields& fields, const std::string& cis, const std::string& active) {
    const std::string phone = ReadValue(cis, "Primary Network (" + active + ")", "Phone-1");
    if (AskYes("Found Telephone Number: " + phone + "\n\nUse this as the access number?"))
        fields.phoneNumber = phone;
}

void OfferUserId(AutoConfigureFields& fields, const std::string& cis, const std::string& active) {
    const std::string user = ReadValue(cis, "User (" + active + ")", "UserID");
    if (user.empty()) {
        Tell("Could not read user ID.");
        return;
    }
    // A refusal returns here, so the reminder about typing the password appears only once the ID
    // has been taken over.
    if (!AskYes("Found User ID: " + user + "\n\nUse this as the login ID?")) return;
    fields.userId = user;
    Tell(
        "For security reasons, the password must be entered manually.\rYou can choose to save "
        "this password for future sessions\rby selecting the 'Remember Password' checkbox.",
        "Moneta Security");
}

void OfferBaud(AutoConfigureFields& fields, const std::string& cis, const std::string& active) {
    const std::string rate = ReadValue(cis, "Primary Network (" + active + ")", "Rate");
    if (rate.empty()) {
        Tell("Could not read baud rate.");
        return;
    }
    if (!AskYes("Found Baud Rate: " + rate +
                "\n\nUse this as the baud rate?\r\r(Note that you may experience problems "
                "connecting at speeds higher than 9600. It is best to try connecting at slower "
                "speeds first and try using faster speeds later.)"))
        return;
    // The file holds the rate as text while the field holds a list position: "14400" gives 2. A
    // rate not in the list is reported and the earlier choice stays.
    const int position = BaudListPosition(rate);
    if (position < 0)
        Tell("Unsupported baud rate. Select another from the list box.");
    else
        fields.baudIndex = position;
}

void OfferPort(AutoConfigureFields& fields, const std::string& cis, const std::string& active) {
    const std::string portId = ReadValue(cis, "Connector (" + active + ")", "PortID");
    // Missing, too short and out-of-range values all come back as 0, which is no valid port, so
    // one test covers them.
    const int port = PortFromPortId(portId);
    if (port == 0) {
        Tell("Could not read com port number.");
        return;
    }
    if (AskYes("Found Com Port Number: " + std::to_string(port) + "\n\nUse this as the com port?"))
        fields.portNumber = port;
}

}  // namespace

int BaudListPosition(const std::string& rate) {
    for (size_t i = 0; i < std::size(kBaudTexts); ++i)
        if (rate == kBaudTexts[i]) return static_cast<int>(i);
    return -1;
}

int PortFromPortId(const std::string& portId) {
    // Guards the read of the fourth character below; an empty value ends here too.
    if (portId.size() < 4) return 0;
    const char digit = portId[3];
    return digit >= '1' && digit <= '4' ? digit - '0' : 0;
}

std::string FindCompuServeDirectory(const FileAsker& askFile) {
    // The presence of this file settles the search, whatever its key holds; the drives and the
    // user are tried only without it.
    if (const std::optional<std::string> cserveIni = CserveIniPath())
        return ReadProfileString("General", "Cserve", "", cserveIni->c_str());
    for (const char* candidate : kDriveCandidates)
        if (DosFileExists(std::string(candidate) + "Cis.ini")) return candidate;
    return ManualSearch(askFile);
}

bool RunAutoConfigure(AutoConfigureFields& fields, const FileAsker& askFile) {
    if (!AskYes("To determine your user ID, access number, and modem settings, Auto-Configure will "
                "attempt to locate and interpret your CompuServe initialization files.\n\n"
                "Proceed with this action now?"))
        return false;
    std::string dir = FindCompuServeDirectory(askFile);
    // A directory of this machine (from the file dialog) ends in '/', one of the old system in '\'.
    const char separator = !dir.empty() && dir[0] == '/' ? '/' : '\\';
    // The test for empty must come first, as back() may not be called on an empty string. An empty
    // directory becomes a lone backslash, and the checks below then decide whether the files
    // exist.
    if (dir.empty() || (dir.back() != '\\' && dir.back() != '/')) dir += separator;
    // The separator follows the kind of directory: "c:\cserve\" gives
    // "c:\cserve\wincim\wincim.ini", and "/cs/" gives "/cs/wincim/wincim.ini".
    const std::string wincim = dir + "wincim" + separator + "wincim.ini";
    if (!DosFileExists(wincim)) {
        Tell("Could not find file: " + wincim);
        return false;
    }
    const std::string active = ReadValue(wincim, "Active Session", "Active");
    const std::string cis = dir + "cis.ini";
    // Both files are checked before the first offer, so a return of false leaves every field
    // untouched.
    if (!DosFileExists(cis)) {
        Tell("Could not find file: " + cis);
        return false;
    }
    OfferPhone(fields, cis, active);
    OfferUserId(fields, cis, active);
    OfferBaud(fields, cis, active);
    OfferPort(fields, cis, active);
    Tell("Done!");
    // Says only that all four steps were gone through; the user may have refused each value.
    return true;
}

}  // namespace moneta
