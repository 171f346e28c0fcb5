/*
 * Shows the HTML help pages in a text browser with history buttons and a search field, and finds
 * the folder they lie in. FindHelpFolder yields a folder with a trailing slash, or an empty text,
 * for which the window shows a built-in message instead of a page. HelpOpener brings a window it
 * already has to the front and otherwise builds one. Typing, Enter and the find shortcuts all end
 * in FindInPage, which moves the browser's selection and colours the field by the result.
 */
#include "ui/desktop/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/look/palette.h"
#include "ui/runs/wait_cursor.h"

namespace sonalto::ui {
namespace {

constexpr char kContentsPage[] = "index.html";

}  // namespace

// `helpFolder` must end in '/', because the page name is appended to it directly.
HelpWindow::HelpWindow(const QString& helpFolder, QWidget* parent) : QWidget(parent) {
    setWindowFlag(Qt::Window);
    // Closing deletes the object, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(kTitle));
    setMinimumSize(480, 360);

    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    browser_->document()->setDocumentMargin(18);
    browser_->setAccessibleName(tr("Help page"));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    bar->setSpacing(4);
    back_ = AddButton(tr("Back"), tr("Back (Alt+Left)"), QStyle::SP_ArrowBack);
    forward_ = AddButton(tr("Forward"), tr("Forward (Alt+Right)"), QStyle::SP_ArrowForward);
    home_ = AddButton(tr("Home"), tr("The contents page (Alt+Home)"), QStyle::SP_DirHomeIcon);
    for (QToolButton* button : {back_, forward_, home_}) bar->addWidget(button);
    // Shortcuts are set after AddButton because QToolButton's setText replaces a button's
    // shortcut. The tooltips spell these keys out by hand, so change both together.
    back_->setShortcut(QKeySequence(QKeySequence::Back));
    forward_->setShortcut(QKeySequence(QKeySequence::Forward));
    home_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    // There is no history yet; from here on the browser's availability signals switch these two
    // buttons.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(home_, &QToolButton::clicked, browser_, &QTextBrowser::home);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    bar->addStretch(1);

    auto* findLabel = new QLabel(tr("&Find:"), this);
    find_ = new QLineEdit(this);
    find_->setPlaceholderText(tr("Find in page (Ctrl+F)"));
    find_->setClearButtonEnabled(true);
    find_->setMinimumWidth(220);
    findLabel->setBuddy(find_);
    bar->addWidget(findLabel);
    bar->addWidget(find_);
    // Enter searches forward, Shift+Enter backward.
    connect(find_, &QLineEdit::returnPressed, this,
            [this] { FindInPage(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
    connect(find_, &QLineEdit::textEdited, this, [this] {
        // Each new text is looked for from where the selection starts.
        QTextCursor cursor = browser_->textCursor();
        // Moving the cursor also drops the selection. With "he" matched at 10 to 12, typing "l"
        // searches again from 10 and can grow the same match; from 12 it would skip it.
        cursor.setPosition(cursor.selectionStart());
        browser_->setTextCursor(cursor);
        if (!find_->text().isEmpty()) FindInPage();
    });

    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        find_->setFocus(Qt::ShortcutFocusReason);
        find_->selectAll();
    });
    auto* nextKey = new QShortcut(QKeySequence::FindNext, this);
    connect(nextKey, &QShortcut::activated, this, [this] { FindInPage(); });
    auto* previousKey = new QShortcut(QKeySequence::FindPrevious, this);
    connect(previousKey, &QShortcut::activated, this, [this] { FindInPage(true); });
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);
    // Focus given to the window goes to the page, so the keyboard scrolls it at once.
    setFocusProxy(browser_);

    if (!helpFolder.isEmpty()) {
        browser_->setSearchPaths({helpFolder});
        browser_->setSource(QUrl::fromLocalFile(helpFolder + QString::fromLatin1(kContentsPage)));
    } else {
        browser_->setHtml(
            tr("<h2>The help pages were not found</h2>"
               "<p>They belong in the folder <code>help</code> beside the program, or in "
               "<code>share/sonalto/help</code> of the folder it is installed in.</p>"));
    }
}

// `icon` is a QStyle::StandardPixmap value passed as int. Tab-only focus keeps a click on the
// button from taking the focus off the page.
QToolButton* HelpWindow::AddButton(const QString& text, const QString& toolTip, int icon) {
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setAccessibleName(text);
    button->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Searches on from the current selection, wraps round once, and returns whether the text was
// found. An empty text returns false and leaves selection and colours alone.
bool HelpWindow::FindInPage(bool backward) {
    const QString text = find_->text();
    if (text.isEmpty()) return false;
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = browser_->find(text, flags);
    if (!found) {
        // Once more from the other end of the page.
        const QTextCursor kept = browser_->textCursor();
        QTextCursor edge = kept;
        edge.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        browser_->setTextCursor(edge);
        found = browser_->find(text, flags);
        // The cursor was moved to the page's edge for the second try, so a failed search has to
        // put the reader's place and selection back.
        if (!found) browser_->setTextCursor(kept);
    }
    QPalette colours = find_->palette();
    // The normal colours come from the window's palette, not the field's own, which may still hold
    // the warning colours of the last failed search.
    colours.setColor(QPalette::Base, found ? palette().color(QPalette::Base) : palette::kNotFound);
    // The warning ground takes its own text: a dark theme's light text would vanish on it.
    colours.setColor(QPalette::Text,
                     found ? palette().color(QPalette::Text) : palette::kNotFoundText);
    find_->setPalette(colours);
    return found;
}

QString ProgramFolder() {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

// Tries the folder beside the program first, then the installed layout, and accepts one only if it
// holds the contents page; empty when neither does.
QString FindHelpFolder() {
    const QString program = ProgramFolder();
    for (const QString& folder :
         {program + QStringLiteral("help/"), program + QStringLiteral("../share/sonalto/help/")}) {
        if (QFileInfo::exists(folder + QString::fromLatin1(kContentsPage))) {
            // cleanPath resolves the ".." but strips the final slash, so it is added again:
            // "/opt/app/bin/../share/sonalto/help/" becomes "/opt/app/share/sonalto/help/".
            return QDir::cleanPath(folder) + QLatin1Char('/');
        }
    }
    return {};
}

void HelpOpener::OpenHelpFile() {
    if (window_ != nullptr) {
        BringWindowToFront(*window_);
        return;
    }
    // Lives until the function returns, so it spans the loading of the first page in the
    // constructor.
    const WaitCursor wait;
    window_ = new HelpWindow(folder_, owner_);
    // owner_ is dereferenced here, so it must not be null when help is opened.
    window_->setWindowIcon(owner_->windowIcon());
    // The size it comes back to from maximised, and keeps where nothing maximises windows.
    window_->resize(860, 640);
    window_->showMaximized();
}

void BringWindowToFront(QWidget& window) {
    if (window.isMinimized()) {
        // Clears only the minimised bit, so a window that was maximised before comes back
        // maximised.
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    }
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace sonalto::ui
