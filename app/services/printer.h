// SPDX-License-Identifier: GPL-3.0-or-later
// The seam of the printer: the default printer through Qt's print support
// (CUPS), or a scripted printer in tests.
#pragma once

#include <functional>
#include <vector>

#include "app/core/text_pdf.h"

namespace moneta {

/// True when a default printer is installed.
bool HasDefaultPrinter();
/// Prints lines as one document on the default printer, in its monospaced
/// font, each line indent characters in; false when printing failed or was cancelled.
bool PrintOnDefaultPrinter(const std::vector<PdfLine>& lines, int indent);

/// A printer for tests: whether one is installed, and what printing does.
struct PrinterService {
    std::function<bool()> installed;
    std::function<bool(const std::vector<PdfLine>& lines, int indent)> print;
};
/// Installs service (an empty one restores the default printer).
void SetPrinterService(PrinterService service);

}  // namespace moneta
