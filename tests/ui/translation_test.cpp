/*
 * Checks the window's wording twice over: in German with the built-in translation installed, and
 * in English without it, where it must equal the engine's own text. Tests fill Reason, FileEntry
 * and LoadResult values by hand, pass them to the text functions and compare whole sentences; only
 * the first test builds a window. The installed translation and the default locale belong to the
 * whole process, so what a test changes there has to be undone before the next one runs.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLocale>
#include <QTranslator>

#include "convert/status_text.h"
#include "ui/look/hover_button.h"
#include "ui/window/core_texts.h"
#include "ui/window/file_list_ctrl.h"
#include "ui/window/file_table_model.h"
#include "window_test_support.h"

namespace sonalto::ui {
namespace {

// The German translation built into the program, installed for one test.
struct GermanTexts {
    // Declared before loaded, because members are initialised in this order and load() needs a
    // constructed translator.
    QTranslator translator;
    // False when the resource cannot be loaded. Tests assert it first, so a missing translation
    // shows up as such and not as a row of wrong texts.
    bool loaded = translator.load(QStringLiteral(":/i18n/sonaltix_de.qm"));
    GermanTexts() { QCoreApplication::installTranslator(&translator); }
    // Without the removal, later tests in the same process that expect English would get German.
    ~GermanTexts() { QCoreApplication::removeTranslator(&translator); }
};

TEST(Translation, WindowTextsFromTablesAreTranslated) {
    // Installed before the window is built, so that its texts are looked up in German; declared
    // first, it is also destroyed after the window.
    GermanTexts german;
    ASSERT_TRUE(german.loaded);
    test::WindowFixture f;
    EXPECT_EQ(f.window->button(ButtonId::AddFiles).text(), QStringLiteral("&Dateien..."));
    EXPECT_EQ(f.window->button(ButtonId::RemoveAll).toolTip(),
              QStringLiteral("Alle Dateien aus der Liste entfernen"));
    EXPECT_EQ(f.window->model().headerData(COLUMN_LENGTH, Qt::Horizontal, Qt::DisplayRole),
              QStringLiteral("Länge"));
}

// Sets just the fields that choose and fill a status sentence; the rest, loudness included, keep
// their defaults.
FileEntry EntryWith(FileOutcome outcome, std::string failedPath, std::string targetPath = {}) {
    FileEntry entry;
    entry.outcome = outcome;
    entry.failedPath = std::move(failedPath);
    entry.targetPath = std::move(targetPath);
    return entry;
}

// The window words the engine's codes and numbers itself; names and paths stay as they are.
TEST(Translation, EngineCodesAreWordedAroundTheirNames) {
    GermanTexts german;
    ASSERT_TRUE(german.loaded);
    EXPECT_EQ(StatusText(EntryWith(FileOutcome::Failed, {}), "Conversion Failure"),
              QStringLiteral("Umwandlung fehlgeschlagen"));
    // The word "ignored" must not appear: for this outcome the sentence is built from the outcome
    // and failedPath, not from the status passed along.
    EXPECT_EQ(StatusText(EntryWith(FileOutcome::FolderFailed, "/m/a b"), "ignored"),
              QStringLiteral("Ordner „/m/a b“ kann nicht angelegt werden"));
    EXPECT_EQ(StatusText(EntryWith(FileOutcome::Converted, {}, "/o/song.ogg"), "song.ogg"),
              QStringLiteral("song.ogg"));
    {
        // A measured target's loudness in the German way of writing numbers.
        const QLocale before;
        // The decimal comma comes from the default locale, not from the translation, so it has to
        // be set separately. The checks up to the restore are EXPECTs, which do not leave the test
        // early and so cannot skip it.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        FileEntry measured = EntryWith(FileOutcome::Converted, {}, "/o/song.ogg");
        // Rounded to one decimal: -14.26 is shown as -14,3.
        measured.loudness = -14.26;
        EXPECT_EQ(StatusText(measured, "ignored"), QStringLiteral("song.ogg (-14,3 LUFS)"));
        QLocale::setDefault(before);
    }
    Reason ends(ReasonCode::SourceEndsEarly);
    // Positions count samples and are shown as time: 44100 / 44100 is 1 second, 00:01, and 88200 *
    // 40 / 44100 is 80 seconds, 01:20.
    ends.position = 44100;
    ends.total = 88200 * 40;
    ends.rate = 44100;
    // Reasons are joined by a line break, and one made from free text passes through untranslated.
    EXPECT_EQ(ReasonsText({Reason("invalid frame"), ends}),
              QStringLiteral("invalid frame\ndie Quelle endet bei 00:01 von 01:20"));
    // The first argument counts from zero here, so 2 reads as file 3; the batch line below counts
    // from one, so 2 stays 2.
    EXPECT_EQ(LoadProgressText(2, 20), QStringLiteral("Datei 3 von 20 wird hinzugefügt..."));
    EXPECT_EQ(BatchProgressLine(2, 5, FORMAT_OGG),
              QStringLiteral("Datei 2 von 5 wird in OGG umgewandelt..."));
    EXPECT_EQ(FileProgressLine({{"a.wav", 40}, {"b.wav", 7}}),
              QStringLiteral("Umwandeln: a.wav...40%, b.wav...7%"));
    LoadResult loaded;
    // One failure above the reporting limit, so the list has to end with the line for further
    // files. The listed path carries an empty Reason and therefore gets no indented line below it.
    loaded.failed = kMaxReportedFailures + 1;
    loaded.listedFailures = {{"/m/x.wav", Reason()}};
    EXPECT_TRUE(LoadFailureText(loaded).contains(
        QStringLiteral("Die folgenden Dateien konnten nicht geladen werden.\n\n/m/x.wav\n"
                       "<weitere Dateien>...\n\nHilfe erhalten Sie unter <")));
}

// Every code of the engine, with values in each field, with and without a detail.
std::vector<Reason> EveryReasonCode() {
    std::vector<Reason> reasons;
    // Relies on the codes running without gaps from 0 to kLastReasonCode; a code added beyond that
    // constant is not tested until the constant moves with it.
    for (int code = 0; code <= static_cast<int>(kLastReasonCode); ++code) {
        Reason reason(static_cast<ReasonCode>(code));
        reason.position = 44100 * 75;
        reason.total = 44100 * 80;
        reason.rate = 44100;
        reason.otherRate = 8000;
        reason.lufs = -9.04;
        reason.wantedLufs = -5;
        reason.ceilingDb = -9;
        // Stored as a copy before detail and cause are set, so each code appears twice in a row:
        // bare first, then with both.
        reasons.push_back(reason);
        reason.detail = "Permission denied";
        reason.cause = {Reason(ReasonCode::DiskFull)};
        reasons.push_back(reason);
    }
    return reasons;
}

// The window words every code in English as the command line does, and in German; the
// system's words in a detail pass unchanged.
TEST(Translation, EveryReasonCodeIsWordedInEnglishAndGerman) {
    const std::vector<Reason> reasons = EveryReasonCode();
    // Collected before the German translation is installed, since ReasonText answers in whatever
    // language is active. Entry i belongs to reasons[i] in the second loop.
    std::vector<std::string> english;
    for (const Reason& reason : reasons) {
        SCOPED_TRACE(EnglishText(reason));
        english.push_back(ReasonText(reason).toStdString());
        EXPECT_EQ(english.back(), EnglishText(reason));
    }
    GermanTexts german;
    ASSERT_TRUE(german.loaded);
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        const Reason& reason = reasons[i];
        SCOPED_TRACE(english[i]);
        const QString text = ReasonText(reason);
        // A percent sign left in the text means a placeholder such as %1 was not filled, for
        // instance because the translation numbers its arguments differently.
        EXPECT_FALSE(text.contains(QLatin1Char('%'))) << text.toStdString();
        // Free text has no translation, so it must stay equal; the check for a difference below
        // would fail on it.
        if (reason.code == ReasonCode::Message) {
            EXPECT_EQ(text.toStdString(), english[i]);
            continue;
        }
        EXPECT_NE(text.toStdString(), english[i]) << "not translated";
        // Some codes may leave the detail out of their wording, so German has to show it just
        // where English does. Searching for an empty detail always succeeds, hence the separate
        // test for emptiness.
        const bool detailShown = english[i].find(reason.detail) != std::string::npos;
        if (!reason.detail.empty() && detailShown) {
            EXPECT_TRUE(text.contains(QStringLiteral("Permission denied"))) << text.toStdString();
        }
    }
    Reason measured(ReasonCode::CannotMeasureLoudness);
    measured.cause = {Reason(ReasonCode::DiskFull)};
    EXPECT_EQ(ReasonText(measured),
              QStringLiteral("die Lautheit kann nicht gemessen werden: der Datenträger ist voll"));
    // The verifier's finding is worded too, not only the sentence before it.
    Reason cutShort(ReasonCode::VerifyLengthDiffers);
    cutShort.position = 20000;
    cutShort.total = 20001;
    Reason unverified(ReasonCode::TargetDoesNotVerify);
    unverified.cause = {cutShort};
    EXPECT_EQ(ReasonText(unverified),
              QStringLiteral("das Ziel besteht die Prüfung nicht: es dekodiert zu 20000 Samples, "
                             "nicht zu den 20001 geschriebenen"));
    Reason mono(ReasonCode::VerifyFormatDiffers);
    // rate and channels are what was decoded, otherRate and number what was expected. The counts 2
    // and 1 also check the plural and singular forms.
    mono.rate = 44100;
    mono.channels = 2;
    mono.otherRate = 48000;
    mono.number = 1;
    EXPECT_EQ(ReasonText(mono),
              QStringLiteral("es dekodiert als 44100 Hz, 2 Kanäle, nicht als 48000 Hz, 1 Kanal"));
    // A decoder's warning names the part of the format that changed.
    Reason change(ReasonCode::StreamFormatChanges);
    // Both rates are equal, so the sentence speaks of channels alone: from channels, 1, to total,
    // 2. The position is not set and reads 00:00.
    change.rate = 44100;
    change.otherRate = 44100;
    change.channels = 1;
    change.number = 44100;
    change.total = 2;
    EXPECT_EQ(ReasonText(change),
              QStringLiteral("der Strom wechselt bei 00:00 von Mono zu Stereo"));
    Reason cut(ReasonCode::StreamEndsEarly);
    // 75 seconds, shown as 01:15. No total is given, so the sentence names the end of the stream
    // instead of a length.
    cut.position = 44100 * 75;
    cut.rate = 44100;
    EXPECT_EQ(ReasonText(cut),
              QStringLiteral("die Quelle endet bei 01:15, vor dem Ende ihres Stroms"));
}

// Without a translation the window's wording is the engine's, byte for byte: the command line
// and the window say the same for the same result.
TEST(Translation, UntranslatedWordingIsTheEngines) {
    for (const FileOutcome outcome :
         {FileOutcome::Converted, FileOutcome::TargetIsSource, FileOutcome::TargetExistsSkipped,
          FileOutcome::FolderFailed, FileOutcome::FileFailed, FileOutcome::PairSkipped,
          FileOutcome::Failed, FileOutcome::Cancelled}) {
        const FileResult result(outcome, "/o/a b.ogg", "/o/x y");
        // The entry gets a target path only for a converted file, while the engine's result
        // carries one for every outcome; the sentences must agree all the same.
        const FileEntry entry =
            EntryWith(outcome, result.failedPath,
                      outcome == FileOutcome::Converted ? result.targetPath : std::string());
        EXPECT_EQ(StatusText(entry, "").toStdString(), sonalto::StatusText(result));
    }
    FileResult measured(FileOutcome::Converted, "/o/a b.ogg", {});
    measured.loudness = -9.04;
    FileEntry measuredEntry = EntryWith(FileOutcome::Converted, {}, measured.targetPath);
    measuredEntry.loudness = measured.loudness;
    EXPECT_EQ(StatusText(measuredEntry, "").toStdString(), sonalto::StatusText(measured));
    // Pins the literal text as well, because the comparison above would also hold if both sides
    // were wrong in the same way. -9.04 keeps its zero decimal.
    EXPECT_EQ(sonalto::StatusText(measured), "a b.ogg (-9.0 LUFS)");
    // An entry without an outcome shows the status it is handed.
    EXPECT_EQ(StatusText(FileEntry{}, kConvertingStatus).toStdString(), kConvertingStatus);
    std::vector<Reason> reasons = {Reason("the disk is full"), Reason(ReasonCode::NoConversion),
                                   Reason(ReasonCode::ConversionFailed),
                                   Reason(ReasonCode::TargetMissing)};
    Reason rates(ReasonCode::CannotResample);
    rates.rate = 44100;
    rates.otherRate = 7;
    Reason decoding(ReasonCode::DecodingError);
    // Ten times the rate times 7 is 70 seconds. The copy below adds a detail, so the sentence is
    // compared with and without one.
    decoding.position = 441000 * 7;
    decoding.rate = 44100;
    Reason decodingWhy = decoding;
    decodingWhy.detail = "invalid frame";
    Reason clipped(ReasonCode::SamplesClipped);
    clipped.position = 12;
    Reason ends(ReasonCode::SourceEndsEarly);
    ends.position = 44100;
    ends.total = 88200 * 40;
    ends.rate = 44100;
    reasons.insert(reasons.end(), {rates, decoding, decodingWhy, clipped, ends});
    for (const Reason& reason : reasons) {
        EXPECT_EQ(ReasonText(reason).toStdString(), EnglishText(reason));
    }
    EXPECT_EQ(LoadProgressText(2, 20).toStdString(), AddingFileText(2, 20));
    // A total of -1 stands for a count not yet known, and the text says that files are being
    // searched for.
    EXPECT_EQ(LoadProgressText(0, -1).toStdString(), kSearchingFilesText);
    EXPECT_EQ(BatchProgressLine(2, 5, FORMAT_MP3).toStdString(),
              sonalto::BatchProgressText(2, 5, FORMAT_MP3));
    ParallelProgressView parallel(FORMAT_WAV, 3, 100);
    parallel.FileBegun(0, "a.ogg");
    parallel.FileBegun(1, "b.ogg");
    // Only the second file reports samples; the first has begun but has none yet, so the line is
    // compared for both states at once.
    parallel.SamplesDone(1, 30, 100);
    EXPECT_EQ(FileProgressLine(parallel.filesInHand()).toStdString(), parallel.fileText());
    LoadResult loaded;
    loaded.failed = kMaxReportedFailures + 2;
    // The first failure has a reason, indented by four spaces under its path; the second has none
    // and takes a single line.
    loaded.listedFailures = {{"/m/x.wav", Reason("not a readable WAV file")},
                             {"/m/y.mp3", Reason()}};
    EXPECT_EQ(
        LoadFailureText(loaded).toStdString(),
        LoadFailureMessage("/m/x.wav\n    not a readable WAV file\n/m/y.mp3\n<more files>...\n"));
}

}  // namespace
}  // namespace sonalto::ui
