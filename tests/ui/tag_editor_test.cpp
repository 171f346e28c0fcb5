/*
 * Covers the tag editor along two paths. Most tests use Edit(), which opens the dialog on a
 * record, lets a lambda act on it, presses a button and hands back the resulting record, so a
 * value is followed from record to widget and back. The last test goes through the option pages,
 * where two confirmations follow each other: the editor's OK changes the page's own tag, and the
 * sheet's OK then copies the pages into the settings.
 */
#include <gtest/gtest.h>

#include "options_test_support.h"
#include "tags/genres.h"
#include "ui/options/opt_mp3_page.h"
#include "ui/options/opt_ogg_page.h"
#include "ui/options/tag_editor_dialog.h"

namespace sonalto::ui {
namespace {

using test::SheetFixture;

// The tag editor over a record, closed with OK or Cancel; returns the record afterwards.
TagInfo Edit(const TagInfo& tag, const std::function<void(TagEditorDialog&)>& act, bool ok = true) {
    // open() returns at once, which lets act work on a visible editor before the click closes it.
    TagEditorDialog editor(tag);
    editor.open();
    act(editor);
    editor.buttons().button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    // The boxes are read after the dialog has closed, which works because the editor lives until
    // the function returns. After Cancel the given record is returned as it was.
    return editor.result() == QDialog::Accepted ? editor.toTag(tag) : tag;
}

TEST(TagEditor, TrackNumberAndItsFlag) {
    struct Case {
        int hasTrack, track;
        int shown;    // the track box on open
        int entered;  // -1: left as shown
        int storedHasTrack, storedTrack;
    };
    // The flag outranks the number: {0, 7} shows 0 and is stored as 0/0, so the stale 7 is
    // dropped. Entering 12 turns the flag on, and entering 0 over a 9 turns it off.
    const Case cases[] = {
        {0, 7, 0, -1, 0, 0}, {1, 7, 7, -1, 1, 7},       {0, 0, 0, 12, 1, 12},
        {1, 9, 9, 0, 0, 0},  {1, 255, 255, -1, 1, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hasTrack) + "/" + std::to_string(c.track));
        TagInfo tag;
        tag.hasTrack = c.hasTrack;
        tag.track = c.track;
        const TagInfo out = Edit(tag, [&](TagEditorDialog& editor) {
            EXPECT_EQ(editor.track().value(), c.shown);
            if (c.entered >= 0) editor.track().setValue(c.entered);
        });
        EXPECT_EQ(out.hasTrack, c.storedHasTrack);
        EXPECT_EQ(out.track, c.storedTrack);
    }
}

TEST(TagEditor, TrackArrowsStopAtZeroAnd255AndTheBoxTakesNoMore) {
    TagInfo tag;
    Edit(tag, [](TagEditorDialog& editor) {
        CStepSpinCtrl& track = editor.track();
        EXPECT_EQ(track.minimum(), 0);
        EXPECT_EQ(track.maximum(), 255);
        EXPECT_EQ(track.step(), 1);
        track.stepBy(-1);
        EXPECT_EQ(track.value(), 0);
        // From 254 one step reaches 255, and a further press stays there instead of wrapping round
        // to 0.
        track.setValue(254);
        track.stepBy(3);
        EXPECT_EQ(track.value(), 255);
        track.stepBy(1);
        EXPECT_EQ(track.value(), 255);
        // Typing a number beyond 255 is refused as it is typed.
        track.clear();
        QTest::keyClicks(&track, "300");
        EXPECT_LE(track.text().toInt(), 255);
    });
}

TEST(TagEditor, GenreListIsSortedByNameAndCarriesTheTableNumber) {
    TagInfo none;
    const TagInfo unchanged = Edit(none, [](TagEditorDialog& editor) {
        QComboBox& genre = editor.genre();
        EXPECT_EQ(genre.count(), kGenreCount);
        // A record without a genre selects no row at all, so that closing with OK gives kNoGenre
        // back and not the first name in the list.
        EXPECT_EQ(genre.currentIndex(), -1);
        for (int i = 1; i < genre.count(); ++i) {
            EXPECT_LE(genre.itemText(i - 1).compare(genre.itemText(i), Qt::CaseInsensitive), 0);
        }
    });
    EXPECT_EQ(unchanged.genre, kNoGenre);

    const TagInfo rock = Edit(none, [](TagEditorDialog& editor) {
        const int index = editor.genre().findText("Rock");
        EXPECT_NE(index, 17);  // shown in alphabetical position
        editor.genre().setCurrentIndex(index);
    });
    // 17 is Rock's number in the genre table, not its row in the sorted list, so storing the row
    // would fail here.
    EXPECT_EQ(rock.genre, 17);

    TagInfo blues;
    // Zero is a real genre, so it must not be treated as an empty field.
    blues.genre = 0;
    Edit(blues, [](TagEditorDialog& editor) { EXPECT_EQ(editor.genre().currentText(), "Blues"); });
}

TEST(TagEditor, TextsKeepToTheTagLimitsAndAreStoredWhileTheTitleComesFromTheFileName) {
    TagInfo tag;
    tag.useFileNameAsTitle = 1;
    SetFieldText(tag.artist, "Old Artist");
    const TagInfo out = Edit(tag, [](TagEditorDialog& editor) {
        EXPECT_FALSE(editor.title().isEnabled());
        EXPECT_EQ(editor.artist().text(), "Old Artist");
        for (QLineEdit* box :
             {&editor.title(), &editor.artist(), &editor.album(), &editor.comment()}) {
            EXPECT_EQ(box->maxLength(), 30);
        }
        EXPECT_EQ(editor.year().maxLength(), 4);
        // The box is disabled for the user, but setText() still works from code, and the title
        // must be stored even while the file name takes its place.
        editor.title().setText("Kept Title");
        editor.artist().clear();
        QTest::keyClicks(&editor.artist(), QString(40, 'a'));
        EXPECT_EQ(editor.artist().text().size(), 30);
        // Letters beyond what the record's field holds as UTF-8 are refused while typing.
        editor.album().clear();
        // This letter takes two bytes in UTF-8, so 30 bytes hold 15 of them. The last five of the
        // 20 keys are refused although maxLength() alone would let them in.
        for (int typed = 0; typed < 20; ++typed) {
            QTest::sendKeyEvent(QTest::Click, &editor.album(), Qt::Key_unknown,
                                QString(QChar(0x00E9)), Qt::NoModifier);
        }
        EXPECT_EQ(editor.album().text(), QString(15, QChar(0x00E9)));
        // The x is dropped by itself, and the digits around it close up to the four the box can
        // take.
        QTest::keyClicks(&editor.year(), "19x84");
        EXPECT_EQ(editor.year().text(), "1984");
        editor.comment().setText("Note");
    });
    EXPECT_EQ(out.useFileNameAsTitle, 1);
    EXPECT_EQ(FieldText(out.title), "Kept Title");
    EXPECT_EQ(FieldText(out.artist), std::string(30, 'a'));
    EXPECT_EQ(QString::fromStdString(FieldText(out.album)), QString(15, QChar(0x00E9)));
    EXPECT_EQ(FieldText(out.year), "1984");
    EXPECT_EQ(FieldText(out.comment), "Note");

    const TagInfo unchecked = Edit(out, [](TagEditorDialog& editor) {
        editor.fileNameCheck().click();
        EXPECT_TRUE(editor.title().isEnabled());
    });
    EXPECT_EQ(unchecked.useFileNameAsTitle, 0);
}

TEST(TagEditor, PagesEditTheirOwnTagAndCancelLeavesItAlone) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        SheetFixture f;
        // The pages start with different options, so a mix-up between them would show in the state
        // of their edit buttons.
        f.settings.ID3TagOpt = TAG_FROM_SOURCE;
        f.settings.OGGID3TagOpt = TAG_FIXED;
        COptSheet& sheet = f.Open();
        TagGroup& mp3 = sheet.mp3Page().tagGroup();
        EXPECT_FALSE(mp3.editButton().isEnabled());
        mp3.buttons().button(TAG_FIXED)->click();
        EXPECT_TRUE(mp3.editButton().isEnabled());
        f.ShowTab(COptSheet::kOggPage);
        TagGroup& ogg = sheet.oggPage().tagGroup();
        EXPECT_TRUE(ogg.editButton().isEnabled());
        ogg.editButton().click();
        ASSERT_NE(ogg.editor(), nullptr);
        EXPECT_TRUE(ogg.editor()->isVisible());
        EXPECT_EQ(ogg.editor()->windowTitle(), "Edit ID3 tag");
        ogg.editor()->artist().setText("Ogg Artist");
        ogg.editor()
            ->buttons()
            .button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
            ->click();
        QApplication::processEvents();
        // Choosing no tag disables the edit button but keeps the edited text: in the OK pass the
        // artist is still stored beside TAG_NONE.
        ogg.buttons().button(TAG_NONE)->click();
        EXPECT_FALSE(ogg.editButton().isEnabled());
        // The sheet is confirmed in both passes and ok steers only the editor, so the empty artist
        // in the Cancel pass is the editor's doing.
        ASSERT_TRUE(f.Ok());
        EXPECT_EQ(FieldText(f.settings.OGGID3Tag.artist), ok ? "Ogg Artist" : "");
        EXPECT_EQ(FieldText(f.settings.ID3Tag.artist), "");
        EXPECT_EQ(f.settings.OGGID3TagOpt, TAG_NONE);
        EXPECT_EQ(f.settings.ID3TagOpt, TAG_FIXED);
    }
}

}  // namespace
}  // namespace sonalto::ui
