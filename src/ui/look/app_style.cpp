#include "ui/look/app_style.h"

#include <QProxyStyle>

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
    QApplication::setApplicationName(QStringLiteral("sonaltix"));
    QApplication::setApplicationDisplayName(QStringLiteral("Sonalto"));
    QApplication::setDesktopFileName(QStringLiteral("sonaltix"));
    application.setStyle(new SonaltoStyle(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(Artwork::ProgramIcon());
}

}  // namespace sonalto::ui
