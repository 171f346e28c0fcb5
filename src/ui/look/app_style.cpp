#include "ui/look/app_style.h"

#include <QProxyStyle>

#include "ui/look/accessible_controls.h"
#include "ui/look/artwork.h"
#include "ui/window/window_layout.h"

namespace sonalto::ui {
namespace {

class SonaltoStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return kToolTipDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void SetUpApplication(QApplication& application) {
    // No display name: the platform would append it to every window's title, and the dialogs'
    // titles stand alone. Message boxes name their caption themselves.
    QApplication::setApplicationName(QStringLiteral("sonaltix"));
    QApplication::setDesktopFileName(QStringLiteral("sonaltix"));
    application.setStyle(new SonaltoStyle(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(Artwork::ProgramIcon());
    InstallAccessibleControls();
}

}  // namespace sonalto::ui
