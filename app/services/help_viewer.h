// SPDX-License-Identifier: GPL-3.0-or-later
// The seam through which windows open the help.
//
// By default the built-in help window (app/help/frm_help.h) shows the page of
// a topic number, or its search. Tests install a recorder of the requests.
#pragma once

#include <functional>

class QWidget;

namespace moneta {

/// The request that opens the help's search instead of a topic.
constexpr int kHelpSearchRequest = -1;

/// Opens topic (a topic number, or kHelpSearchRequest) over parent.
using HelpViewerService = std::function<void(QWidget* parent, int topic)>;

/// Installs service (an empty function restores the built-in help window).
void SetHelpViewerService(HelpViewerService service);
/// Opens the help at topic (the contents for a topic no page answers).
void ShowHelpTopic(QWidget* parent, int topic);
/// Opens the help's search ("&Search For Help On...").
void ShowHelpSearch(QWidget* parent);

}  // namespace moneta
