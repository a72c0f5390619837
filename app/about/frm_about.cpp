// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about/frm_about.h"

#include <sys/utsname.h>

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/currency_settings.h"
#include "app/flags/flag_pictures.h"
#include "app/services/center_form.h"
#include "platform/gui/dialog_frame.h"

namespace moneta {
namespace {

// Shows the version, the running system and its free resources in a fixed-size modal window. The
// texts are made apart from the widgets: AboutInfoTexts turns a set of figures into an array, and
// the constructor puts entry i into label i, so both depend on the same order. The figures are
// taken once, at construction, and the labels are not updated afterwards.
constexpr char kFreeMemoryFormat[] = "#,# \\b\\y\\t\\e\\s";

// A failed uname leaves nothing usable in the structure, so the text then names plain Linux
// without a release. qVersion gives the Qt library loaded at run time, which may differ from the
// one compiled against.
QString RunningOn() {
    utsname system{};
    QString text = QStringLiteral("Running on ");
    if (uname(&system) == 0)
        text +=
            QString::fromLocal8Bit(system.sysname) + ' ' + QString::fromLocal8Bit(system.release);
    else
        text += QStringLiteral("Linux");
    return text + QStringLiteral(", Qt ") + QString::fromLatin1(qVersion());
}

QString Percent(int value) {
    return QString::number(value) + '%';
}

}  // namespace

std::array<QString, kAboutInfoLines> AboutInfoTexts(const SystemFigures& figures,
                                                    const NumberSeparators& seps) {
    // The position of each entry is its lblinfo index. An entry left out would not stop the build:
    // the rest would move up and the last label would be empty.
    return {
        QStringLiteral("Version ") + kVersionText,
        RunningOn(),
        QStringLiteral("Free System Resources: ") + Percent(figures.SystemResourcesFree()),
        QStringLiteral("Free GDI: ") + Percent(figures.iGdiFree),
        QStringLiteral("Free User: ") + Percent(figures.iUserFree),
        QStringLiteral("Free memory space: ") +
            QString::fromStdString(
                Format(static_cast<double>(figures.qwFreeMemory), kFreeMemoryFormat, seps)),
    };
}

frmAbout::frmAbout(QWidget* parent) : frmAbout(plat::ReadSystemFigures(), parent) {}

frmAbout::frmAbout(const SystemFigures& figures, QWidget* parent)
    : QDialog(parent),
      title_(new QLabel(QStringLiteral("Moneta World Currency Converter"), this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Moneta"));
    FrameModalDialog(this);
    title_->setObjectName(QStringLiteral("lblTitle"));
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setDefault(true);
    // The change is made on a copy because font() gives read-only access; a 9 point default
    // becomes 14 point bold.
    QFont big = title_->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    title_->setFont(big);

    auto* picture = new QLabel(this);
    picture->setAccessibleName(QStringLiteral("Flag of the E.C.U."));
    picture->setPixmap(FlagPicture(11, 2, devicePixelRatioF()));
    auto* heading = new QHBoxLayout;
    heading->setSpacing(14);
    heading->addWidget(picture, 0, Qt::AlignTop);
    heading->addWidget(title_, 1);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 12);
    column->setSpacing(4);
    column->addLayout(heading);
    column->addSpacing(6);
    const std::array<QString, kAboutInfoLines> texts = AboutInfoTexts(figures, UserSeparators());
    for (int i = 0; i < kAboutInfoLines; ++i) {
        info_[i] = new QLabel(texts[i], this);
        // All the labels share one object name, as members of a control array, so the Index
        // property is what tells them apart.
        info_[i]->setObjectName(QStringLiteral("lblinfo"));
        info_[i]->setProperty("Index", i);
        column->addWidget(info_[i]);
        // The line goes in after entry 1, which parts the version and system from the resource
        // figures in entries 2 to 5.
        if (i == 1) {
            column->addSpacing(4);
            column->addWidget(rule);
            column->addSpacing(4);
        }
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addStretch();
    column->addSpacing(10);
    column->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    // The size is fixed once all texts are in the layout, and centring comes last because it
    // depends on the final size.
    adjustSize();
    setFixedSize(size());
    CenterForm(this);
}

}  // namespace moneta
