/*
 * Checks the small desktop helpers: opening an address, the hyperlink control, the about box, the
 * step spin box and the folder prompt. OpenUrl() is run for real against a script found through
 * PATH, whose exit code it turns into a result code. The link and the about box get a lambda as
 * opener instead, and the link turns a failing result code into a message. PATH belongs to the
 * whole process, so whatever changes it here also puts it back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ui/desktop/browse_for_folder.h"
#include "ui/desktop/open_url.h"
#include "ui/look/hyperlink_ctrl.h"
#include "ui/options/step_spin_ctrl.h"
#include "ui/window/about_dlg.h"

namespace sonalto::ui {
namespace {

// Puts a stand-in xdg-open first on PATH for as long as it lives: it writes its arguments, one
// per line, to a file and exits with the code it is given.
class StandInOpener {
  public:
    // PATH has to be set beforehand: getenv() gives null for a missing variable, and a std::string
    // cannot be built from that.
    explicit StandInOpener(int exitCode) : oldPath_(std::getenv("PATH")) {
        const std::string script = folder_.filePath("xdg-open").toStdString();
        // The stream is a temporary that closes at the end of the statement, so the script is
        // complete on disk before it can be run. The single quotes keep a space in the folder's
        // path from splitting the redirection target.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << arguments() << "'\nexit " << exitCode << "\n";
        // Without the execute bit the script could not be started as a program.
        chmod(script.c_str(), 0755);
        setenv("PATH", (folder_.path().toStdString() + ":" + oldPath_).c_str(), 1);
    }
    // The body runs before the members are destroyed, so PATH stops naming the folder before
    // QTemporaryDir removes it.
    ~StandInOpener() { setenv("PATH", oldPath_.c_str(), 1); }

    std::string arguments() const { return folder_.filePath("arguments").toStdString(); }
    // Reads what is on disk at the moment of the call, so the script must have ended by then. If
    // it never ran there is no file, and the result is an empty string.
    std::string Received() const {
        std::ifstream in(arguments());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    QTemporaryDir folder_;
    std::string oldPath_;
};

TEST(OpenUrl, PassesTheAddressWholeAsOneArgument) {
    const StandInOpener opener(0);
    // A shell would split or cut this address at the space, the semicolon and the ampersand. The
    // script writes one line per argument, so a single line equal to the address proves it arrived
    // as one piece.
    const QString address = QStringLiteral("https://example.com/a b?q=\"x\";rm -rf ~&y='z'");
    EXPECT_EQ(OpenUrl(address), kOpenSucceeded);
    EXPECT_EQ(opener.Received(), address.toStdString() + "\n");
}

TEST(OpenUrl, MapsTheOpenersExitCodesToTheResultCodes) {
    // Exit code 3 becomes 31, the code HyperlinkErrorText() words as a missing association, and 77
    // is reported as 4, just like exit code 4 itself.
    const struct {
        int exitCode;
        int result;
    } cases[] = {{0, kOpenSucceeded}, {2, 2}, {3, 31}, {4, 4}, {1, 1}, {77, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exitCode);
        // Each pass restores PATH when its opener is destroyed, so the next one starts from the
        // original value.
        const StandInOpener opener(c.exitCode);
        EXPECT_EQ(OpenUrl(QStringLiteral("file:///nowhere")), c.result);
    }
    // No opener at all: the file was not found.
    const std::string path = std::getenv("PATH");
    // This replaces PATH altogether, so no opener can start and there is no exit code to map.
    setenv("PATH", "/nonexistent", 1);
    EXPECT_EQ(OpenUrl(QStringLiteral("https://example.com/")), 2);
    setenv("PATH", path.c_str(), 1);
}

TEST(HyperlinkCtrl, ErrorTextsByCode) {
    EXPECT_EQ(HyperlinkErrorText(26), "A sharing violation occurred. ");
    EXPECT_EQ(HyperlinkErrorText(31),
              "There is no application associated\nwith the given filename extension.");
    EXPECT_EQ(HyperlinkErrorText(4), "Unknown Error (4) occurred.");
}

TEST(HyperlinkCtrl, ColoursUnderlineVisitedAndFailure) {
    QWidget parent;
    parent.resize(400, 100);
    auto* link = new CHyperlinkCtrl(QStringLiteral("Feedback and Support"), &parent);
    link->setGeometry(10, 10, 300, 20);
    link->SetUrl(QStringLiteral("mailto:support@sonalto.example.com"));
    std::vector<QString> opened;
    int result = kOpenSucceeded;
    // The lambda captures by reference, so assigning to result further down switches this same
    // opener between success and failure.
    link->SetOpener([&](const QString& address) {
        opened.push_back(address);
        return result;
    });
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    // Fitted to its text: only the words react to the mouse.
    EXPECT_LT(link->width(), 300);
    EXPECT_EQ(link->toolTip(), "mailto:support@sonalto.example.com");
    EXPECT_EQ(link->textColour(), CHyperlinkCtrl::kLinkColour);
    EXPECT_FALSE(link->textUnderlined());  // by default underlined only under the mouse

    // The three positions are local, in the window and global. The link sits at (10, 10) in its
    // parent, so local (2, 2) is (12, 12) in the window.
    QEnterEvent enter(QPointF(2, 2), QPointF(12, 12), link->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(link, &enter);
    EXPECT_EQ(link->textColour(), CHyperlinkCtrl::kHoverColour);
    EXPECT_TRUE(link->textUnderlined());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_EQ(link->textColour(), CHyperlinkCtrl::kLinkColour);
    EXPECT_FALSE(link->textUnderlined());

    link->SetUnderline(CHyperlinkCtrl::UnderlineAlways);
    EXPECT_TRUE(link->textUnderlined());

    // A failed open: the reason, and the link stays unvisited.
    result = 26;
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(link->visited());
    // The click has returned while the box is still up, so the link must show it without blocking;
    // a modal loop would hold the test at the click.
    QMessageBox* box = parent.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Unable to open hyperlink:\n\nA sharing violation occurred. ");
    EXPECT_EQ(box->windowTitle(), "Sonalto");
    box->close();

    result = kOpenSucceeded;
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(link->visited());
    EXPECT_EQ(link->textColour(), CHyperlinkCtrl::kVisitedColour);
    EXPECT_EQ(opened.size(), 2u);
}

TEST(AboutBox, TextsLinksAndButtons) {
    std::vector<QString> opened;
    DesktopShell shell;
    shell.openUrl = [&](const QString& address) {
        opened.push_back(address);
        return kOpenSucceeded;
    };
    CAboutDlg about(shell);
    EXPECT_EQ(about.windowTitle(), "About Sonalto");
    QStringList texts;
    for (QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("Sonalto v2.0 build 512"));

    struct Link {
        CHyperlinkCtrl& link;
        const char* text;
        const char* url;
    };
    for (const Link& l :
         {Link{about.homePageLink(), "Visit Sonalto Homepage", "https://sonalto.example.com/"},
          Link{about.supportLink(), "Feedback and Support", "mailto:support@sonalto.example.com"},
          Link{about.lameLink(), "The program uses LAME MP3 encoder",
               "https://lame.sourceforge.io/"}}) {
        SCOPED_TRACE(l.text);
        EXPECT_EQ(l.link.text(), l.text);
        EXPECT_EQ(l.link.url(), l.url);
        // Underlined with no mouse over it, so the about box has to change the control's default
        // of underlining only on hover.
        EXPECT_TRUE(l.link.textUnderlined());
        EXPECT_EQ(l.link.textColour(), CHyperlinkCtrl::kLinkColour);
    }
    about.show();
    QTest::mouseClick(&about.supportLink(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(about.supportLink().visited());
    about.checkForUpdatesButton().click();
    about.tellAFriendButton().click();
    // Must stop the test on a wrong count, since the lines below index up to opened[2].
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "mailto:support@sonalto.example.com");
    EXPECT_EQ(opened[1], "https://sonalto.example.com/checkforupdates/?ver=2.0&build=512");
    EXPECT_TRUE(opened[2].startsWith("mailto:?subject=Sonalto%20-%20very%20COOL"));
}

TEST(StepSpinCtrl, RefusesAStepAsLargeAsTheRangeAndMovesOneStepPerPress) {
    CStepSpinCtrl spin;
    spin.setRange(0, 255);
    // A step has to be smaller than the span of the range: for 0 to 255 the largest accepted is
    // 254. A refused step leaves the current one, here 1, in place.
    EXPECT_FALSE(spin.SetStep(255));
    EXPECT_EQ(spin.step(), 1);
    EXPECT_TRUE(spin.SetStep(254));
    EXPECT_TRUE(spin.SetStep(5));
    spin.setValue(100);
    // However far the platform proposes to jump (a held arrow, Page Up), one step.
    spin.stepBy(10);
    // Only the direction of the request counts: 100 + 5 = 105, where ten steps of 5 would have
    // given 150.
    EXPECT_EQ(spin.value(), 105);
    spin.stepBy(-3);
    EXPECT_EQ(spin.value(), 100);
    QTest::keyClick(&spin, Qt::Key_PageUp);
    EXPECT_EQ(spin.value(), 105);
}

TEST(BrowseForFolder, StripsTheStartFolderAndReturnsTheChoiceWithOneSlashWithinTheLimit) {
    QString start = QStringLiteral("/music/");
    QString offered;
    QString answer = QStringLiteral("/data/songs");
    const FolderChooser chooser = [&](QWidget*, const QString&, const QString& from) {
        offered = from;
        return answer;
    };
    // start is changed by the call as well as read: the caller's "/music/" comes back as "/music".
    EXPECT_EQ(BrowseForFolder(nullptr, "t", true, start, 260, chooser), "/data/songs/");
    EXPECT_EQ(start, "/music");
    EXPECT_EQ(offered, "/music");

    answer = QStringLiteral("/");
    // The root already ends in its slash, so none is added.
    EXPECT_EQ(BrowseForFolder(nullptr, "t", true, start, 260, chooser), "/");
    // "/data/songs/" is 12 bytes: a limit of 12 leaves no room for it.
    answer = QStringLiteral("/data/songs");
    EXPECT_EQ(BrowseForFolder(nullptr, "t", true, start, 12, chooser), std::nullopt);
    EXPECT_EQ(BrowseForFolder(nullptr, "t", true, start, 13, chooser), "/data/songs/");
    answer.clear();  // cancelled
    EXPECT_EQ(BrowseForFolder(nullptr, "t", true, start, 260, chooser), std::nullopt);

    QString none;
    answer = QStringLiteral("/x");
    BrowseForFolder(nullptr, "t", true, none, 260, chooser);
    // An empty start folder is offered to the chooser as the root.
    EXPECT_EQ(offered, "/");
}

}  // namespace
}  // namespace sonalto::ui
