// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/help/frm_help.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

#include "app/core/help_pages.h"
#include "app/services/center_form.h"
#include "app/widgets/control_names.h"

namespace moneta {
namespace {

// Shows the installed help pages in a single window shared by the whole program. Open makes the
// window or brings the existing one forward; closing deletes it, which clears the pointer kept
// here, so the next Open builds a new one. Topics and search results both reach the browser
// through ShowFile, which puts up a notice when the page is not there. Search fills the result
// list and selects its first row, and that selection is what opens the page and marks the first
// word.
QPointer<frmHelp>& TheHelp() {
    static QPointer<frmHelp> help;
    return help;
}

// Runs while the application object is being torn down, because a widget must not outlive it. If
// the window was closed before, the pointer is null and the delete does nothing.
void FreeHelp() {
    delete TheHelp().data();
}

}  // namespace

frmHelp::frmHelp()
    : QWidget(nullptr, Qt::Window),
      browser_(Named(new QTextBrowser(this), "browser")),
      search_(Named(new QLineEdit(this), "txtSearch")),
      find_(Named(new QPushButton(QStringLiteral("&Find"), this), "cmdFind")),
      results_(Named(new QListWidget(this), "lstResults")),
      resultsLabel_(Named(new QLabel(this), "lblResults")),
      searchPane_(new QWidget(this)),
      contents_(Named(new QPushButton(QStringLiteral("&Contents"), this), "cmdContents")),
      back_(Named(new QPushButton(QStringLiteral("&Back"), this), "cmdBack")),
      forward_(Named(new QPushButton(QStringLiteral("&Forward"), this), "cmdForward")),
      close_(Named(new QPushButton(QStringLiteral("C&lose"), this), "cmdClose")),
      dir_(QString::fromStdString(HelpPagesDirectory())) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Moneta Help"));
    setAttribute(Qt::WA_DeleteOnClose);

    // Links between pages stay inside the window; a link to the outside is
    // shown as text only, since help must work without a network.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    browser_->setSearchPaths({dir_});
    browser_->setAccessibleName(QStringLiteral("Help page"));
    results_->setAccessibleName(QStringLiteral("Pages found"));
    search_->setPlaceholderText(QStringLiteral("Words to look for"));
    search_->setClearButtonEnabled(true);

    auto* bar = new QHBoxLayout;
    for (QPushButton* button : {contents_, back_, forward_}) bar->addWidget(button);
    bar->addStretch();
    bar->addWidget(close_);

    auto* searchColumn = new QVBoxLayout(searchPane_);
    searchColumn->setContentsMargins(0, 0, 0, 0);
    auto* searchLine = new QHBoxLayout;
    searchLine->addWidget(search_, 1);
    searchLine->addWidget(find_);
    auto* searchCaption = new QLabel(QStringLiteral("&Search the help for:"), searchPane_);
    // Gives the caption's Alt+S shortcut a target: it puts the focus in the search box.
    searchCaption->setBuddy(search_);
    searchColumn->addWidget(searchCaption);
    searchColumn->addLayout(searchLine);
    searchColumn->addWidget(resultsLabel_);
    searchColumn->addWidget(results_, 1);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(searchPane_);
    split->addWidget(browser_);
    // Extra width goes to the page; the search pane keeps its own when the window grows.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({250, 470});
    split->setChildrenCollapsible(false);

    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(split, 1);

    // The browser reports only changes in its history, so the state before the first page is set
    // by hand.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    // The keys that close a window anywhere on the desktop; the search box hands
    // Escape on, so it closes the window from there too.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    connect(contents_, &QPushButton::clicked, this, [this] { ShowTopic(kHelpContents); });
    connect(find_, &QPushButton::clicked, this, [this] { Search(search_->text()); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { Search(search_->text()); });
    // Fires for a click, for the arrow keys and for the row that Search selects, so all three open
    // a page the same way.
    connect(results_, &QListWidget::currentRowChanged, this, &frmHelp::OnResultChosen);

    results_->setWordWrap(true);
    results_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resize(720, 500);
    CenterForm(this);
}

// The window deletes itself on closing, so a caller must not keep the returned pointer beyond
// that.
frmHelp* frmHelp::Open() {
    QPointer<frmHelp>& help = TheHelp();
    if (!help) {
        help = new frmHelp();
        // Registered again for each new window; the extra runs find a null pointer and do no harm.
        qAddPostRoutine(FreeHelp);
    }
    // A window opened over a running modal dialog would be blocked by it.
    const bool overModal = QApplication::activeModalWidget() != nullptr &&
                           QApplication::activeModalWidget() != help.data();
    const Qt::WindowModality modality = overModal ? Qt::ApplicationModal : Qt::NonModal;
    if (help->windowModality() != modality) {
        // Qt applies a new modality only when a window is shown, so a visible one is hidden first
        // and shown again below.
        help->hide();
        help->setWindowModality(modality);
    }
    // show() alone would leave a minimized window minimized.
    if (help->isMinimized()) help->showNormal();
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}

// Null when no help window is open; unlike Open, it makes none.
frmHelp* frmHelp::Existing() {
    return TheHelp().data();
}

void frmHelp::ShowTopic(int topic) {
    ShowFile(QString::fromLatin1(HelpPageForTopic(topic).szFile));
}

void frmHelp::ShowSearch() {
    // Contents are loaded only when the browser has no page yet, so a page being read stays in
    // place.
    if (browser_->source().isEmpty()) ShowTopic(kHelpContents);
    search_->setFocus();
    // Typing then replaces the previous words.
    search_->selectAll();
}

int frmHelp::Search(const QString& query) {
    // OnResultChosen takes its word from this box, so a query passed in by a caller has to be put
    // there too.
    search_->setText(query);
    const std::vector<HelpHit> hits = SearchHelpPages(dir_.toStdString(), query.toStdString());
    {
        // Rebuilding the list can change the current row, which would call OnResultChosen halfway
        // through. The block ends before the first row is selected below, since that signal must
        // get through to open the page.
        const QSignalBlocker quiet(results_);
        results_->clear();
        for (const HelpHit& hit : hits) {
            auto* item = new QListWidgetItem(QString::fromStdString(hit.szTitle), results_);
            item->setData(Qt::UserRole, QString::fromStdString(hit.szFile));
        }
    }
    // An empty query gets no message at all, while words without a match get one that quotes them.
    if (query.trimmed().isEmpty())
        resultsLabel_->setText(QString());
    else if (hits.empty())
        resultsLabel_->setText(QStringLiteral("No page holds \"%1\".").arg(query.trimmed()));
    else
        resultsLabel_->setText(hits.size() == 1
                                   ? QStringLiteral("1 page found:")
                                   : QStringLiteral("%1 pages found:").arg(hits.size()));
    if (!hits.empty()) results_->setCurrentRow(0);
    return int(hits.size());
}

// The bare file name, without folder or anchor; empty while no page has been loaded.
QString frmHelp::CurrentPage() const {
    return browser_->source().fileName();
}

void frmHelp::ShowFile(const QString& file) {
    const QString path = dir_ + QLatin1Char('/') + file;
    // With an empty folder name the path would start at the root of the file system, as in
    // "/page", so that case is refused before the file is looked for.
    if (dir_.isEmpty() || !QFileInfo::exists(path)) return ShowMissingPages();
    browser_->setSource(QUrl::fromLocalFile(path));
}

void frmHelp::ShowMissingPages() {
    browser_->setHtml(QStringLiteral(
        "<h2>Moneta Help</h2><p>The help pages could not be found. They are installed with "
        "Moneta, in the folder <tt>help</tt> beside the program or in "
        "<tt>share/moneta/help</tt> of its installation. Installing Moneta again puts them "
        "back.</p>"));
}

void frmHelp::OnResultChosen() {
    QListWidgetItem* item = results_->currentItem();
    // There is no current item when the selection was cleared.
    if (!item) return;
    ShowFile(item->data(Qt::UserRole).toString());
    // Show where the first word stands on the page.
    const QStringList words = search_->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return;
    // find searches onward from the cursor. If the chosen page was already open, the cursor may
    // stand at an earlier match, so it goes back to the start.
    browser_->moveCursor(QTextCursor::Start);
    // Selects the match and scrolls to it. Only the first word counts: for "exchange rate" that is
    // "exchange", in upper or lower case. Without a match the page stays at its top.
    browser_->find(words.front());
}

}  // namespace moneta
