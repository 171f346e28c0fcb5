#include "ui/desktop/translations.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sonalto::ui {

void InstallTranslations(QCoreApplication& application) {
    const QLocale locale;
    // English is the source language: no file is looked for.
    if (locale.uiLanguages().value(0).startsWith(QLatin1String("en"))) return;
    auto* window = new QTranslator(&application);
    if (window->load(locale, QStringLiteral("sonaltix"), QStringLiteral("_"),
                     QStringLiteral(":/i18n"))) {
        QCoreApplication::installTranslator(window);
    } else {
        delete window;
        return;
    }
    // The standard buttons of message boxes and the file dialogs, from Qt's translations.
    auto* qt = new QTranslator(&application);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
    } else {
        delete qt;
    }
}

}  // namespace sonalto::ui
