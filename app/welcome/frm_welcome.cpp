// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/welcome/frm_welcome.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/core/currency_settings.h"
#include "app/flags/flag_pictures.h"
#include "app/services/center_form.h"
#include "app/services/twips.h"
#include "app/widgets/panel_3d.h"

namespace moneta {
namespace {

// Flags along the bottom of the window: a few of the default table's currencies.
constexpr int kBannerFlags[] = {2, 77, 83, 80, 81, 76, 82};

constexpr int kPanelSlackTwips = 20;

// The size is fixed once, from a hint that depends on the caption, font and margin. Call this
// after all three are set; a later change to them would not resize the panel and could cut the
// caption.
void FitToContents(Panel3D* panel) {
    const int slack = PixelsFromTwips(kPanelSlackTwips);
    panel->setFixedSize(panel->sizeHint() + QSize(slack, slack));
}

}  // namespace

frmWelcome::frmWelcome(QWidget* parent)
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      name_(new Panel3D(QStringLiteral("Moneta"), this)),
      version_(new Panel3D(QStringLiteral("Version ") + kVersionText, this)) {
    setObjectName(QStringLiteral("frmWelcome"));
    setWindowTitle(QStringLiteral("Moneta"));
    setAutoFillBackground(true);

    QFont title = name_->font();
    title.setPointSize(28);
    title.setBold(true);
    title.setItalic(true);
    name_->setFont(title);
    name_->setMargin(12);
    name_->setAlignment(Qt::AlignCenter);
    QFont small = version_->font();
    small.setPointSize(11);
    version_->setFont(small);
    version_->setMargin(4);
    version_->setAlignment(Qt::AlignCenter);
    FitToContents(name_);
    FitToContents(version_);

    auto* flags = new QHBoxLayout;
    flags->setSpacing(6);
    // Equal stretches on both sides keep the flags centred however wide the panels make the
    // window.
    flags->addStretch();
    for (int flag : kBannerFlags) {
        auto* picture = new QLabel(this);
        picture->setPixmap(FlagPicture(flag));
        flags->addWidget(picture);
    }
    flags->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 18, 24, 18);
    column->setSpacing(10);
    column->addWidget(name_, 0, Qt::AlignHCenter);
    column->addWidget(version_, 0, Qt::AlignHCenter);
    // The row was made without a parent; adding it here hands it to the column, which the window
    // already owns.
    column->addLayout(flags);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
}

void frmWelcome::ShowAndPaint() {
    // The size has to be final before the window is centred, or the position would be worked out
    // from an older one.
    adjustSize();
    CenterForm(this);
    show();
    // The caller goes on loading without returning to the event loop, so pending paint events are
    // handled here. Clicks and keys are not dropped but stay queued until events are next
    // processed without this flag.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace moneta
