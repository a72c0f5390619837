// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: the program's own HTML pages in a text browser.
//
// One window per run. It opens at a topic number, keeps a history (back and
// forward), and searches the pages for words. Its Close button, Escape and
// Ctrl+W close it. It needs nothing but the pages
// shipped with the program: no network, no other program.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;

namespace moneta {

/// The help window.
class frmHelp : public QWidget {
    Q_OBJECT
  public:
    /// The help window of this run, made and shown on first use and brought to
    /// the front. Opened while a modal dialog runs, it is modal itself, so it can
    /// be used (and closed) before the dialog goes on.
    static frmHelp* Open();
    /// The help window if one is open, else nullptr.
    static frmHelp* Existing();

    /// Shows the page of topic (the contents for a topic no page answers).
    void ShowTopic(int topic);
    /// Shows the search, with the focus in its box.
    void ShowSearch();
    /// Searches the pages for the words of query and lists the pages found;
    /// shows the first of them. Returns the number of pages found.
    int Search(const QString& query);

    QTextBrowser* browser() const { return browser_; }
    QLineEdit* txtSearch() const { return search_; }
    QListWidget* lstResults() const { return results_; }
    QLabel* lblResults() const { return resultsLabel_; }
    QPushButton* cmdContents() const { return contents_; }
    QPushButton* cmdBack() const { return back_; }
    QPushButton* cmdForward() const { return forward_; }
    /// Closes the window, as Escape and Ctrl+W do.
    QPushButton* cmdClose() const { return close_; }
    /// The file name of the page shown ("" when none is).
    QString CurrentPage() const;

  private:
    frmHelp();
    void ShowFile(const QString& file);
    void ShowMissingPages();
    void OnResultChosen();

    QTextBrowser* browser_;
    QLineEdit* search_;
    QPushButton* find_;
    QListWidget* results_;
    QLabel* resultsLabel_;
    QWidget* searchPane_;
    QPushButton* contents_;
    QPushButton* back_;
    QPushButton* forward_;
    QPushButton* close_;
    QString dir_;
};

}  // namespace moneta
