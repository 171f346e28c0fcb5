/*
 * Translates English texts built elsewhere by recognising their shape. A text with variable parts
 * is taken apart by Framed or a regular expression, its pattern is translated, and the parts are
 * put back. StatusText and ProgressText hand what they do not recognise to a plain lookup, which
 * returns its input when there is no translation; LoadFailureText returns it directly. The English
 * wording matched here must therefore agree with that of the code that builds the texts.
 */
#include "ui/window/core_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <array>
#include <optional>

namespace sonalto::ui {
namespace {

// Must equal the context written out in the QT_TRANSLATE_NOOP calls, which need literals for the
// extraction tool; a mismatch would leave those texts untranslated.
constexpr char kContext[] = "sonalto::ui::CoreTexts";

// The fixed statuses of a row; those that name a file or folder are translated by their start.
[[maybe_unused]] constexpr std::array kStatuses = {
    QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Converting..."),
    QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Conversion Failure"),
    QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Cancelled"),
    QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Target exists and skipped"),
    QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Target file name is same as original file"),
    QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Searching files..."),
};

// The messages before a batch, shown through CMainDlg's own tr().
[[maybe_unused]] constexpr std::array kBatchStartMessages = {
    QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "You should select a file at least."),
    QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "There aren't files in list."),
};

QString Translate(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

// A text of the form PREFIX + name + SUFFIX, rebuilt around the name in the user's language.
std::optional<QString> Framed(const QString& text, const char* prefix, const char* suffix,
                              const char* pattern) {
    const QString start = QString::fromUtf8(prefix), end = QString::fromUtf8(suffix);
    // The length test stops prefix and suffix from sharing characters. `Failed to create folder "`
    // alone has 25 characters and both starts and ends as required, but 25 + 1 are needed, so it
    // is rejected.
    if (!text.startsWith(start) || !text.endsWith(end) || text.size() < start.size() + end.size()) {
        return std::nullopt;
    }
    // For `Failed to create file "a.mp3".` the prefix takes 23 of 30 characters and the suffix 2,
    // leaving the 5 of a.mp3 for %1.
    return Translate(pattern).arg(text.mid(start.size(), text.size() - start.size() - end.size()));
}

}  // namespace

QString StatusText(const std::string& status) {
    const QString text = QString::fromStdString(status);
    if (auto folder =
            Framed(text, "Failed to create folder \"", "\"",
                   QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Failed to create folder \"%1\""))) {
        return *folder;
    }
    if (auto file =
            Framed(text, "Failed to create file \"", "\".",
                   QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Failed to create file \"%1\"."))) {
        return *file;
    }
    if (auto skipped = Framed(text, "Skipped. Please use ", " to convert between WAV and MP3.",
                              QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                                "Skipped. Please use %1 to convert between WAV "
                                                "and MP3."))) {
        return *skipped;
    }
    // Reached by the fixed statuses, and by texts such as a file name, which have no translation
    // and come back as they were.
    return Translate(status.c_str());
}

QString ProgressText(const std::string& text) {
    // Static, so each expression is built once, on the first call, and not for every progress
    // update.
    static const QRegularExpression adding(
        QStringLiteral("^Adding file (\\d+) of (\\d+)\\.\\.\\.$"));
    static const QRegularExpression batch(
        QStringLiteral("^Converting (\\d+) of (\\d+) file\\(s\\) to (\\w+)\\.\\.\\.$"));
    const QString source = QString::fromStdString(text);
    if (const auto match = adding.match(source); match.hasMatch()) {
        return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Adding file %1 of %2..."))
            .arg(match.captured(1), match.captured(2));
    }
    // Has to be tried before the looser frame below: "Converting 3 of 12 file(s) to MP3..." also
    // begins with "Converting " and would be caught there, leaving its tail in English. Here it
    // yields 3, 12 and MP3.
    if (const auto match = batch.match(source); match.hasMatch()) {
        return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                           "Converting %1 of %2 file(s) to %3..."))
            .arg(match.captured(1), match.captured(2), match.captured(3));
    }
    // The files in hand: "Converting NAME...PERCENT%", several joined by commas.
    if (auto files = Framed(source, "Converting ", "",
                            QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Converting %1"))) {
        return *files;
    }
    return Translate(text.c_str());
}

QString LoadFailureText(const std::string& message) {
    // "Failed to load the following files.\n\n" REPORT "\nTo get help, please contact <ADDRESS>."
    static const QRegularExpression form(
        QStringLiteral("^Failed to load the following files\\.\\n\\n(.*)\\nTo get help, please "
                       "contact <([^>]*)>\\.$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString source = QString::fromStdString(message);
    const auto match = form.match(source);
    // A message of another form is shown in its original wording.
    if (!match.hasMatch()) return source;
    QString report = match.captured(1);
    report.replace(QStringLiteral("<more files>..."),
                   Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "<more files>...")));
    // Both values go into one arg call, which replaces in a single pass; with chained calls, a
    // "%2" inside a reported file name would be taken for a placeholder.
    return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                       "Failed to load the following files.\n\n%1\nTo get help, "
                                       "please contact <%2>."))
        .arg(report, match.captured(2));
}

}  // namespace sonalto::ui
