// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/help_viewer.h"

#include "app/help/frm_help.h"

namespace moneta {
namespace {

// Topic and search requests meet in Open, which hands them to the installed service or else to the
// help window.
HelpViewerService& Installed() {
    static HelpViewerService service;
    return service;
}

void Open(QWidget* parent, int topic) {
    if (Installed()) return Installed()(parent, topic);
    frmHelp* help = frmHelp::Open();
    // The search request is a marker and not a page number, so it must be caught before ShowTopic.
    if (topic == kHelpSearchRequest)
        help->ShowSearch();
    else
        help->ShowTopic(topic);
}

}  // namespace

void SetHelpViewerService(HelpViewerService service) {
    Installed() = std::move(service);
}

void ShowHelpTopic(QWidget* parent, int topic) {
    Open(parent, topic);
}

void ShowHelpSearch(QWidget* parent) {
    Open(parent, kHelpSearchRequest);
}

}  // namespace moneta
