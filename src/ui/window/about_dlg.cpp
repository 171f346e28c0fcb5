/*
 * Builds the About dialog in its constructor and opens addresses through the desktop shell it
 * keeps. The update and tell-a-friend buttons go through OpenUnderWaitCursor(), while the three
 * links receive the shell's openUrl as their opener. Places and sizes are worked out in dialog
 * units from the dialog's font. The labels and buttons are children of the dialog, which deletes
 * them.
 */
#include "ui/window/about_dlg.h"

#include <QFontMetrics>
#include <QLabel>

#include "base/product_addresses.h"
#include "base/version.h"
#include "ui/look/artwork.h"
#include "ui/look/dialog_look.h"
#include "ui/look/dialog_units.h"
#include "ui/look/ui_fonts.h"
#include "ui/runs/wait_cursor.h"

namespace sonalto::ui {

CAboutDlg::CAboutDlg(const DesktopShell& shell, QWidget* parent) : QDialog(parent), shell_(shell) {
    setWindowTitle(tr("About Sonalto"));
    UseFixedDialogFrame(*this);
    // Light, as the links' blue and red need.
    ApplyDialogLook(*this);
    // The units come from the font the dialog has at this point; a font set on the dialog later
    // would not move or resize what is placed below.
    const DialogUnits units(font());
    setFixedSize(units.X(290), units.Y(141));

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setGeometry(units.Rect(208, 7, 75, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    checkForUpdates_ = new QPushButton(tr("&Check for Updates"), this);
    checkForUpdates_->setGeometry(units.Rect(208, 25, 75, 14));
    connect(checkForUpdates_, &QPushButton::clicked, this,
            [this] { OpenUnderWaitCursor(UpdateCheckAddress()); });
    tellAFriend_ = new QPushButton(tr("Tell a Friend"), this);
    tellAFriend_->setGeometry(units.Rect(208, 43, 75, 14));
    connect(tellAFriend_, &QPushButton::clicked, this,
            [this] { OpenUnderWaitCursor(TellAFriendAddress()); });

    auto* icon = new QLabel(this);
    const QRect iconPlace = units.Rect(7, 7, 20, 20);
    // A dialog unit need not be as wide as it is high in pixels, so 20 by 20 units may not be
    // square. The shorter side is used for both: a place of 40 by 43 pixels gives an icon of 40 by
    // 40.
    const int side = qMin(iconPlace.width(), iconPlace.height());
    icon->setPixmap(Artwork::ProgramIcon().pixmap(QSize(side, side), devicePixelRatioF()));
    icon->setGeometry(QRect(iconPlace.topLeft(), QSize(side, side)));

    auto* version =
        new QLabel(tr("Sonalto v%1 build %2")
                       .arg(QString::fromLatin1(kVersion), QString::fromLatin1(kBuildNumber)),
                   this);
    version->setFont(WindowFont(true));
    version->setGeometry(units.Rect(35, 8, 160, 8));
    auto* notice = new QLabel(tr("Copyright \u00A9 2026 The Sonalto developers."), this);
    notice->setGeometry(units.Rect(35, 20, 160, 9));
    auto* rights = new QLabel(tr("License: GNU GPL version 3 or later"), this);
    rights->setGeometry(units.Rect(35, 33, 160, 8));
    auto* about = new QLabel(
        tr("Converts audio files to OGG Vorbis, MP3, WAV, FLAC and Opus, and reads AIFF. "
           "Built on libvorbis, libogg, LAME, libmpg123, libFLAC, libopusenc, opusfile, "
           "libsndfile, TagLib, libresample, libgsm and Qt."),
        this);
    about->setWordWrap(true);
    about->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    about->setForegroundRole(QPalette::PlaceholderText);
    about->setGeometry(units.Rect(35, 52, 160, 44));

    // The captures by reference hold because the lambda is called only within this constructor.
    const auto link = [&](const QString& text, const std::string& address, QRect place) {
        auto* label = new CHyperlinkCtrl(text, this);
        label->setGeometry(place);
        label->SetOpener(shell_.openUrl);
        label->SetUrl(QString::fromStdString(address));
        label->SetUnderline(CHyperlinkCtrl::UnderlineAlways);
        return label;
    };
    homePage_ = link(tr("Visit Sonalto Homepage"), kHomePage, units.Rect(35, 99, 176, 8));
    support_ = link(tr("Feedback and Support"), FeedbackAddress(), units.Rect(35, 112, 176, 8));
    lame_ =
        link(tr("The program uses LAME MP3 encoder"), kLameHomePage, units.Rect(34, 125, 129, 8));
}

void CAboutDlg::OpenUnderWaitCursor(const std::string& address) {
    // The cursor lasts until openUrl returns, and the destructor restores it even if the call
    // throws.
    const WaitCursor wait;
    shell_.openUrl(QString::fromStdString(address));
}

}  // namespace sonalto::ui
