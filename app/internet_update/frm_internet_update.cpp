// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/internet_update/frm_internet_update.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/currency_book.h"
#include "app/core/ecb_source.h"
#include "app/core/message_service.h"
#include "app/core/settings_file.h"
#include "app/core/source_location.h"
#include "app/internet/rate_download.h"
#include "app/services/center_form.h"
#include "app/services/file_dialog.h"
#include "platform/gui/dialog_frame.h"
#include "platform/messagebox.h"

namespace moneta {

namespace {

// Runs the window that fetches reference rates and turns them into changes to the currency book.
// StartUpdate lists what to fetch, FetchNext walks that list by fetchAt_, reading files at once
// and leaving web addresses to a RateDownload, whose end comes back through OnDownloaded into
// FetchNext. When each fetch has its texts or an error, PlanFetched makes one plan of them and
// UsePlan has it reviewed and saved. fetches_ must stay as it is until then, because planning and
// saving both read the texts from it.
constexpr const char* kTitle = "Update from the Internet";
// Counts for each download by itself: a source with two web addresses may take up to 60 seconds.
constexpr int kDownloadTimeoutMs = 30000;

// The separator goes in only once text holds something: "a" and "b" with ", " give "a, b", while
// an empty first part leaves no separator in front.
std::string Joined(const std::vector<std::string>& parts, const std::string& between) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
    return text;
}

// What the window says of the chosen sources.
std::string IntroText(const std::vector<const RateSource*>& rows) {
    if (rows.size() == 1)
        return "Moneta takes " + rows.front()->covers +
               " and turns them into rates against your relative currency.";
    std::vector<std::string> covers;
    for (const RateSource* row : rows) covers.push_back(row->covers);
    return "Moneta takes each currency from the first of these sources that has it: " +
           Joined(covers, "; then ") +
           ", and turns them into rates against your relative currency.";
}

std::string EverySourceCaption() {
    return "Every source in turn (" + DefaultRateSource().name + " first)";
}

// The choice the user made last; the default source when none was made or
// its row is gone.
std::string RememberedChoice(const std::string& file) {
    const std::string keyword = GetSetting(file, kChosenSourceSection, kChosenSourceKey);
    // The every-source keyword is tested by itself because it is no row of the table. What is
    // returned is thus always an entry of the publisher box.
    if (keyword == kEverySourceKeyword || FindRateSource(keyword)) return keyword;
    return DefaultRateSource().keyword;
}

}  // namespace

// The widgets are all made before ShowChoice is called, since it reads publisher_ and writes to
// intro_ and source_. The signals are connected after that.
frmInternetUpdate::frmInternetUpdate(CurrencyBook& book, QWidget* parent)
    : QDialog(parent), book_(book) {
    setObjectName("frmInternetUpdate");
    setWindowTitle(kTitle);
    FrameModalDialog(this);
    auto* layout = new QVBoxLayout(this);
    intro_ = new QLabel(this);
    intro_->setWordWrap(true);
    layout->addWidget(intro_);

    auto* form = new QFormLayout;
    // Read from the table, so that a new source is offered without a change here.
    publisher_ = new QComboBox(this);
    publisher_->setObjectName("cboPublisher");
    for (const RateSource& row : RateSources())
        publisher_->addItem(QString::fromStdString(row.name), QString::fromStdString(row.keyword));
    publisher_->addItem(QString::fromStdString(EverySourceCaption()),
                        QString::fromLatin1(kEverySourceKeyword));
    // The entries are found by the keyword kept as their data, not by their caption. No signal is
    // connected yet, so the texts that depend on the choice are filled in by the ShowChoice call
    // below.
    publisher_->setCurrentIndex(
        publisher_->findData(QString::fromStdString(RememberedChoice(book_.file))));
    auto* publisherLabel = new QLabel("&Publisher:", this);
    publisherLabel->setBuddy(publisher_);
    form->addRow(publisherLabel, publisher_);

    auto* sourceLine = new QHBoxLayout;
    source_ = new QLineEdit(this);
    source_->setObjectName("txtSource");
    source_->setClearButtonEnabled(true);
    // Wide enough for the longest default address, which the empty box shows as its placeholder: a
    // widest text of 300 pixels gives a minimum of 316.
    int widest = 0;
    for (const RateSource& row : RateSources())
        widest = std::max(widest, source_->fontMetrics().horizontalAdvance(
                                      QString::fromStdString(row.defaultAddress)));
    source_->setMinimumWidth(widest + 16);
    chooseFile_ = new QPushButton("Choose &File...", this);
    chooseFile_->setObjectName("cmdChooseFile");
    sourceLine->addWidget(source_, 1);
    sourceLine->addWidget(chooseFile_);
    auto* sourceLabel = new QLabel("&Source:", this);
    sourceLabel->setBuddy(source_);
    form->addRow(sourceLabel, sourceLine);
    ratesDate_ = new QLabel("-", this);
    ratesDate_->setObjectName("lblRatesDate");
    form->addRow("Rates of:", ratesDate_);
    layout->addLayout(form);

    progress_ = new QProgressBar(this);
    progress_->setObjectName("prgDownload");
    // At rest the range is 0 to 1, with 0 as empty and 1 as done. A range of 0 to 0 would show
    // Qt's moving busy bar.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    layout->addWidget(progress_);
    status_ = new QLabel(this);
    status_->setObjectName("lblStatus");
    status_->setWordWrap(true);
    layout->addWidget(status_);

    auto* buttons = new QDialogButtonBox(this);
    update_ = buttons->addButton("&Update", QDialogButtonBox::AcceptRole);
    update_->setObjectName("cmdUpdate");
    update_->setDefault(true);
    cancel_ = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cancel_->setObjectName("cmdCancel");
    layout->addWidget(buttons);

    ShowChoice();
    // A source chosen is fetched from its own addresses: what the box named is let go.
    connect(publisher_, &QComboBox::activated, this, [this] { source_->clear(); });
    // Follows changes made by code too, whereas activated is sent only when the user picks an
    // entry.
    connect(publisher_, &QComboBox::currentIndexChanged, this, &frmInternetUpdate::ShowChoice);
    // The button box's own accepted signal is not connected: Update closes nothing by itself, and
    // the window is accepted only in UsePlan.
    connect(update_, &QPushButton::clicked, this, &frmInternetUpdate::StartUpdate);
    connect(chooseFile_, &QPushButton::clicked, this, &frmInternetUpdate::ChooseFile);
    connect(cancel_, &QPushButton::clicked, this, &frmInternetUpdate::OnCancel);
    CenterForm(this);
}

frmInternetUpdate::~frmInternetUpdate() = default;

// A keyword that is no row, as the every-source entry has, gives the whole table in its order. The
// pointers lead into the table itself, so the table must outlive them.
std::vector<const RateSource*> frmInternetUpdate::ChosenRows() const {
    const std::string keyword = publisher_->currentData().toString().toStdString();
    std::vector<const RateSource*> rows;
    if (const RateSource* row = FindRateSource(keyword)) {
        rows.push_back(row);
        return rows;
    }
    for (const RateSource& row : RateSources()) rows.push_back(&row);
    return rows;
}

void frmInternetUpdate::ShowChoice() {
    const std::vector<const RateSource*> rows = ChosenRows();
    intro_->setText(QString::fromStdString(IntroText(rows)));
    // The empty box says where the chosen source is fetched from.
    std::vector<std::string> addresses;
    for (const RateSource* row : rows)
        for (const std::string& address : SourceAddresses(*row, book_.file))
            addresses.push_back(address);
    // Several sources are only summed up in the box; the tooltip lists their addresses one to a
    // line in either case.
    source_->setPlaceholderText(rows.size() == 1
                                    ? QString::fromStdString(Joined(addresses, " and "))
                                    : QString("the addresses of every source"));
    source_->setToolTip(QString::fromStdString(Joined(addresses, "\n")));
    // The size was fixed when the window was shown: a longer text makes it taller.
    if (isVisible() && layout()) {
        // The layout is activated first so that the height is worked out from the new text. The
        // window only grows: a text needing 340 in a window 300 high makes it 340, and a shorter
        // one later leaves it there.
        layout()->activate();
        const int needed = layout()->totalHeightForWidth(width());
        if (needed > height()) setFixedHeight(needed);
    }
}

// Offers one file filter for each chosen source, then all files, parted by the ";;" that Qt
// expects. A cancelled dialog leaves the box as it was; a chosen path takes precedence over the
// publisher in StartUpdate.
void frmInternetUpdate::ChooseFile() {
    std::vector<std::string> filters;
    for (const RateSource* row : ChosenRows()) filters.push_back(row->fileFilter);
    std::optional<std::string> path = AskOpenFileName(this, "Reference Rates File", "",
                                                      Joined(filters, ";;") + ";;All files (*)");
    if (path && !path->empty()) source_->setText(QString::fromStdString(*path));
}

void frmInternetUpdate::StartUpdate() {
    fetches_.clear();
    fetchAt_ = 0;
    cancelled_ = false;
    ratesDate_->setText("-");
    const std::string named = source_->text().trimmed().toStdString();
    // Must be false when the box names something: the single fetch then has no row, and the
    // every-source part of PlanFetched uses each fetch's row without a test.
    everySource_ = named.empty() && publisher_->currentData().toString() == kEverySourceKeyword;
    if (!named.empty()) {
        SourceFetch fetch;
        fetch.addresses = {named};
        fetches_.push_back(std::move(fetch));
    } else {
        // Remembered before anything is fetched, so the choice is kept even if the update fails. A
        // named file or address does not change it.
        WriteSetting(kChosenSourceSection, kChosenSourceKey,
                     publisher_->currentData().toString().toStdString(), book_.file);
        for (const RateSource* row : ChosenRows()) {
            SourceFetch fetch;
            fetch.row = row;
            fetch.addresses = SourceAddresses(*row, book_.file);
            fetches_.push_back(std::move(fetch));
        }
    }
    FetchNext();
}

// Reads the next address of the source being fetched (a file at once, a web
// address through a download that comes back to OnDownloaded); once every
// source has its texts or its error, plans the update.
void frmInternetUpdate::FetchNext() {
    while (fetchAt_ < fetches_.size()) {
        SourceFetch& fetch = fetches_[fetchAt_];
        // The number of texts read is also the index of the next address: with two addresses, 0
        // texts reads the first, 1 the second, and 2 moves on to the next source. An error moves
        // on too, leaving the source's other addresses unread.
        if (fetch.error || fetch.texts.size() == fetch.addresses.size()) {
            ++fetchAt_;
            continue;
        }
        auto read = ReadSourceLocation(fetch.addresses[fetch.texts.size()]);
        if (auto* wrong = std::get_if<std::string>(&read)) {
            fetch.error = *wrong;
            continue;
        }
        const SourceLocation& where = std::get<SourceLocation>(read);
        if (fetch.firstLocation.empty()) fetch.firstLocation = where.location;
        // Leaves the loop with fetchAt_ still on this source, which is where OnDownloaded puts the
        // text or the error before it calls FetchNext again.
        if (where.kind == SourceLocation::kWeb)
            return Download(where.location,
                            fetch.row ? fetch.row->name : SourceDisplayName(where.location));
        std::string error;
        if (std::optional<std::string> text = ReadLocalRatesFile(where.location, error))
            fetch.texts.push_back(std::move(*text));
        else
            fetch.error = error;
    }
    PlanFetched();
}

void frmInternetUpdate::Download(const std::string& url, const std::string& name) {
    // Stays on from one download to the next until PlanFetched or a cancel ends it. With Update
    // disabled, StartUpdate cannot clear fetches_ while a download is still to be filed there.
    SetBusy(true);
    status_->setText("Downloading the rates from " + QString::fromStdString(name) + "...");
    progress_->setRange(0, 0);  // busy until the size is known
    download_ = new RateDownload(this);
    connect(download_, &RateDownload::progress, this, [this](qint64 received, qint64 total) {
        // Without a known total the bar stays in its busy state. With 500 of 2000 bytes received
        // it stands at a quarter.
        if (total > 0) {
            progress_->setRange(0, static_cast<int>(total));
            progress_->setValue(static_cast<int>(received));
        }
    });
    connect(download_, &RateDownload::finished, this, &frmInternetUpdate::OnDownloaded);
    download_->start(QUrl(QString::fromStdString(url)), kDownloadTimeoutMs);
}

void frmInternetUpdate::OnDownloaded(const DownloadResult& result) {
    // Deleted later because this runs inside the download's own signal. The pointer is emptied at
    // once, as OnCancel takes it for the sign of a running download.
    download_->deleteLater();
    download_ = nullptr;
    progress_->setRange(0, 1);
    progress_->setValue(result.ok ? 1 : 0);
    // A cancel ends the whole update, not only the source it caught.
    if (cancelled_) {
        SetBusy(false);
        return Fail(result.error);
    }
    SourceFetch& fetch = fetches_[fetchAt_];
    if (result.ok)
        fetch.texts.push_back(result.body.toStdString());
    else
        fetch.error = result.error;
    FetchNext();
}

std::variant<ReferencePlan, std::string> frmInternetUpdate::PlanOf(const SourceFetch& fetch) const {
    // An error wins over any texts: a source with one of its two addresses read is not planned
    // from half its data.
    if (fetch.error) return *fetch.error;
    if (fetch.row) return PlanReferenceUpdate(*fetch.row, book_, fetch.texts);
    // The address of a source of the table is read by that source; a file by
    // whichever source reads it.
    const RateSource* row = SourceOfAddress(fetch.firstLocation, book_.file);
    return row ? PlanReferenceUpdate(*row, book_, fetch.texts.front())
               : PlanFileUpdate(book_, fetch.texts.front());
}

void frmInternetUpdate::PlanFetched() {
    SetBusy(false);
    if (!everySource_) {
        // There is one fetch here, for the chosen source or for what the box named.
        const SourceFetch& fetch = fetches_.front();
        auto planned = PlanOf(fetch);
        if (auto* error = std::get_if<std::string>(&planned))
            return Fail(fetch.row ? fetch.row->name + ": " + *error : *error);
        return UsePlan(std::get<ReferencePlan>(planned), fetch.firstLocation);
    }
    // Every source, in the table's order: each slot from the first that has
    // it; a source that fails is named and passed over.
    std::vector<std::variant<ReferencePlan, std::string>> plans;
    std::vector<std::string> passedOver;
    for (const SourceFetch& fetch : fetches_) {
        // A failed source keeps its place: if the second of three fails, plans[1] holds its
        // message and plans[2] still belongs to fetches_[2].
        plans.push_back(PlanOf(fetch));
        if (auto* error = std::get_if<std::string>(&plans.back()))
            passedOver.push_back(PassedOverMessage(*fetch.row, *error));
    }
    std::vector<bool> used;
    auto combined = CombinePlans(plans, used);
    // When no plan comes out, the messages of the failed sources are shown in place of the general
    // one, as they name the cause.
    if (std::holds_alternative<std::string>(combined))
        return Fail(passedOver.empty() ? std::get<std::string>(combined)
                                       : Joined(passedOver, "\n"));
    if (!passedOver.empty()) {
        status_->setText(QString::fromStdString(Joined(passedOver, " ")));
        ShowMessage(Joined(passedOver, "\n") + "\n\nThe rates of the other sources are shown next.",
                    kTitle, MB_OK | MB_ICONEXCLAMATION);
    }
    UsePlan(std::get<ReferencePlan>(combined), UsedSourcesKeyword(used));
}

void frmInternetUpdate::UsePlan(const ReferencePlan& plan, const std::string& source) {
    ratesDate_->setText(QString::fromStdString(DateText(plan.date)));
    status_->setText(QString::fromStdString(ReferenceSummary(book_, plan)));
    // No is the default button, so pressing Enter keeps the present rates. The window then stays
    // open for another choice.
    if (OlderThanStoredRates(plan, book_.file)) {
        const std::string question =
            "The rates file is of " + DateText(plan.date) +
            ", older than the rates you have now. Go back to these older rates?";
        if (ShowMessage(question, kTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return;
    }
    // The text handed over is a view into fetches_, which must not change before this call
    // returns. If it returns false, the window stays open.
    if (ReviewAndSaveReferencePlan(book_, plan, source, BanksText(plan))) accept();
}

// Gives the first text of the fetch that the bank's reader handled, or an empty view when there is
// none. With a chosen source the fetch's row decides; with a named file, which has no row, it is
// plan.from.
std::string_view frmInternetUpdate::BanksText(const ReferencePlan& plan) const {
    const std::string& bank = EcbSource().keyword;
    for (const SourceFetch& fetch : fetches_) {
        if (fetch.error || fetch.texts.empty()) continue;
        // A source's own fetch, or the one file or address the bank's reader read.
        const bool banks = fetch.row ? fetch.row->keyword == bank
                                     : !everySource_ && plan.from && plan.from->keyword == bank;
        if (banks) return fetch.texts.front();
    }
    return {};
}

// Only called before UsePlan has a plan to save, which is what the added sentence relies on. The
// window stays open, so the user can try again.
void frmInternetUpdate::Fail(const std::string& message) {
    status_->setText(QString::fromStdString(message));
    ShowMessage(message + "\n\nNo rate was changed.", kTitle, MB_OK | MB_ICONEXCLAMATION);
}

// Cancel is left out, so that a running download can be stopped.
void frmInternetUpdate::SetBusy(bool busy) {
    update_->setEnabled(!busy);
    chooseFile_->setEnabled(!busy);
    source_->setEnabled(!busy);
    publisher_->setEnabled(!busy);
}

void frmInternetUpdate::OnCancel() {
    if (download_) {
        // Set before the call, since OnDownloaded may run within it and must find the flag. The
        // first click therefore ends the download and keeps the window; a further one closes it.
        cancelled_ = true;
        download_->cancel();  // reports back through OnDownloaded
        return;
    }
    reject();
}

// True only when a plan went through ReviewAndSaveReferencePlan successfully; closing the window
// in another way gives false.
bool RunInternetUpdate(CurrencyBook& book, QWidget* parent) {
    frmInternetUpdate window(book, parent);
    return window.exec() == QDialog::Accepted;
}

}  // namespace moneta
