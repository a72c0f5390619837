// SPDX-License-Identifier: GPL-3.0-or-later
// What the user named as the source of an update from published rates: a web
// address or a local file, and the reading of such a file.
//
// An address is told apart by its scheme: http and https are downloaded,
// file:// names a local file, any other scheme is refused with what is wrong
// (never read as a file name of that spelling). Everything else is a file
// name, taken from the working folder when it is relative.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace moneta {

/// A source, read.
struct SourceLocation {
    enum Kind { kWeb, kFile };
    Kind kind = kFile;
    std::string location;  ///< the web address as given, or the file's absolute path
};

/// Reads what the user named; a sentence for the user when it names nothing
/// that can be read (an address with another scheme, a port out of range, no
/// server, a file address of another computer).
std::variant<SourceLocation, std::string> ReadSourceLocation(const std::string& text);

/// The text of the local rates file at path, or std::nullopt with error set
/// to a sentence for the user when it cannot be read, is larger than any rates
/// file (kMaxRatesFileBytes) or is no regular file: a FIFO or a device is
/// refused without waiting on it.
std::optional<std::string> ReadLocalRatesFile(const std::string& path, std::string& error);

}  // namespace moneta
