// Every dialog and the window, in each language the program speaks: no two controls a user can
// reach at once share an Alt key, and no text is wider than the control that shows it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTranslator>
#include <map>

#include "options_test_support.h"
#include "ui/look/hover_button.h"
#include "ui/options/tag_editor_dialog.h"
#include "ui/runs/progress_dialogs.h"
#include "ui/window/about_dlg.h"
#include "ui/window/file_table_model.h"
#include "ui/window/main_menus.h"
#include "window_test_support.h"

namespace sonalto::ui {
namespace {

// The languages of the program: English as written, and each built-in translation.
struct Language {
    const char* name;
    const char* translation;  // nullptr: the texts as written
};
constexpr Language kLanguages[] = {{"English", nullptr}, {"German", ":/i18n/sonaltix_de.qm"}};

struct InstalledLanguage {
    QTranslator translator;
    explicit InstalledLanguage(const Language& language) {
        if (language.translation == nullptr) return;
        EXPECT_TRUE(translator.load(QString::fromLatin1(language.translation)));
        QCoreApplication::installTranslator(&translator);
    }
    ~InstalledLanguage() { QCoreApplication::removeTranslator(&translator); }
};

// The Alt key a text gives ("&Options": o), or 0.
QChar Mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

QString Shown(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// Two English texts the program is given with share their key; Alt then moves between the two
// controls in turn. A translation has no such excuse.
bool GivenClash(const QString& first, const QString& second) {
    static const std::pair<const char*, const char*> kGiven[] = {
        {"&Browse", "&Browse output folder while conversion is complete"},
        {"&Title:", "&Track #:"},
    };
    for (const auto& [a, b] : kGiven) {
        if ((first == QLatin1String(a) && second == QLatin1String(b)) ||
            (first == QLatin1String(b) && second == QLatin1String(a))) {
            return true;
        }
    }
    return false;
}

// Collects the Alt keys of one place the keyboard reaches at once, and reports each key that two
// texts share.
class MnemonicScope {
  public:
    explicit MnemonicScope(QString place) : place_(std::move(place)) {}
    void Add(const QString& text) {
        const QChar key = Mnemonic(text);
        if (key.isNull()) return;
        if (const auto known = owners_.find(key);
            known != owners_.end() && GivenClash(known->second, text)) {
            return;
        }
        const auto [at, added] = owners_.emplace(key, text);
        EXPECT_TRUE(added) << place_.toStdString() << ": Alt+" << QString(key).toStdString()
                           << " belongs to both \"" << at->second.toStdString() << "\" and \""
                           << text.toStdString() << "\"";
    }
    // Every visible button and every label that hands its key to a buddy, under `top`.
    void AddControls(const QWidget& top) {
        for (const QAbstractButton* button : top.findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(&top)) Add(button->text());
        }
        for (const QLabel* label : top.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&top) && label->buddy() != nullptr) Add(label->text());
        }
    }

  private:
    QString place_;
    std::map<QChar, QString> owners_;
};

// The room a button's style leaves for its text.
int TextRoom(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button) != nullptr) contents = QStyle::SE_CheckBoxContents;
    if (qobject_cast<const QRadioButton*>(&button) != nullptr) {
        contents = QStyle::SE_RadioButtonContents;
    }
    return button.style()->subElementRect(contents, &option, &button).width();
}

// Each visible text under `top` fits its control.
void ExpectTextsFit(const QWidget& top, const QString& place) {
    const std::string where = place.toStdString();
    for (const QAbstractButton* button : top.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&top) || button->text().isEmpty()) continue;
        // A hover button draws its text in a font of its own, over its whole width.
        const auto* hover = qobject_cast<const CHoverButton*>(button);
        const QFontMetrics metrics =
            hover != nullptr ? QFontMetrics(hover->textFont()) : button->fontMetrics();
        const int text = metrics.horizontalAdvance(Shown(button->text()));
        const int room = hover != nullptr ? button->width() : TextRoom(*button);
        EXPECT_LE(text, room) << where << ": \"" << button->text().toStdString() << "\" needs "
                              << text << " pixels";
    }
    for (const QGroupBox* group : top.findChildren<QGroupBox*>()) {
        if (!group->isVisibleTo(&top) || group->title().isEmpty()) continue;
        const int text = group->fontMetrics().horizontalAdvance(Shown(group->title()));
        // The title sits in the frame's top edge, 8 pixels in, with 3 on each side of it.
        EXPECT_LE(text + 2 * 8 + 2 * 3, group->width())
            << where << ": \"" << group->title().toStdString() << "\" needs " << text << " pixels";
    }
    for (const QComboBox* list : top.findChildren<QComboBox*>()) {
        if (!list->isVisibleTo(&top)) continue;
        QStyleOptionComboBox option;
        option.initFrom(list);
        const int room =
            list->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
                .width();
        for (int item = 0; item < list->count(); ++item) {
            const int text = list->fontMetrics().horizontalAdvance(list->itemText(item));
            EXPECT_LE(text, room) << where << ": \"" << list->itemText(item).toStdString()
                                  << "\" needs " << text << " of " << room << " pixels";
        }
    }
    for (const QLabel* label : top.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&top) || label->text().isEmpty() || !label->pixmap().isNull()) {
            continue;
        }
        const QRect room = label->contentsRect();
        const QString text = Shown(label->text());
        if (label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height())
                << where << ": \"" << text.toStdString() << "\"";
        } else {
            const QSize size = label->fontMetrics().size(0, text);
            EXPECT_LE(size.width(), room.width()) << where << ": \"" << text.toStdString()
                                                  << "\" needs " << size.width() << " pixels";
            EXPECT_LE(size.height(), room.height() + 2)
                << where << ": \"" << text.toStdString() << "\"";
        }
    }
}

void ExpectMenuHasNoClash(const QMenu& menu, const QString& place) {
    MnemonicScope scope(place);
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) scope.Add(action->text().section(u'\t', 0, 0));
    }
}

TEST(TextFit, EveryAltKeyIsUniqueAndEveryTextFitsInEachLanguage) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        const InstalledLanguage installed(language);
        const QString in = QStringLiteral(" (%1)").arg(QString::fromLatin1(language.name));

        test::WindowFixture f;
        MnemonicScope window("main window" + in);
        window.AddControls(*f.window);
        ExpectTextsFit(*f.window, "main window" + in);
        ExpectMenuHasNoClash(f.window->menus().context(), "context menu" + in);
        ExpectMenuHasNoClash(f.window->menus().help(), "help menu" + in);

        CConvertProgressDlg converting(f.window.get());
        converting.show();
        ExpectTextsFit(converting, "progress dialog" + in);
        CAddProgressDlg adding(f.window.get());
        adding.show();
        ExpectTextsFit(adding, "adding dialog" + in);

        CAboutDlg about(f.window->shell(), f.window.get());
        about.show();
        MnemonicScope aboutKeys("About box" + in);
        aboutKeys.AddControls(about);
        ExpectTextsFit(about, "About box" + in);

        test::SheetFixture sheetFixture;
        COptSheet& sheet = sheetFixture.Open();
        for (int page = 0; page < sheet.tabs().count(); ++page) {
            sheetFixture.ShowTab(page);
            const QString place = "options, " + sheet.tabs().tabText(page) + in;
            MnemonicScope keys(place);
            keys.AddControls(*sheet.tabs().widget(page));
            for (const QAbstractButton* button : sheet.buttons().buttons())
                keys.Add(button->text());
            for (int tab = 0; tab < sheet.tabs().count(); ++tab)
                keys.Add(sheet.tabs().tabText(tab));
            ExpectTextsFit(sheet, place);
        }

        TagEditorDialog editor(TagInfo{});
        editor.show();
        QApplication::processEvents();
        MnemonicScope editorKeys("tag editor" + in);
        editorKeys.AddControls(editor);
        ExpectTextsFit(editor, "tag editor" + in);
    }
}

}  // namespace
}  // namespace sonalto::ui
