// The options reach the conversion: a bit rate chosen in the sheet, saved by OK, loaded again
// and used by the next batch.
#include <gtest/gtest.h>

#include "codecs/decoders/ogg_decoder.h"
#include "convert/batch.h"
#include "options_test_support.h"
#include "ui/options/opt_ogg_page.h"
#include "ui/window/file_list_ctrl.h"
#include "window_test_support.h"

namespace sonalto::ui {
namespace {

class QuietObserver : public BatchObserver {
  public:
    void FileBegun(int32_t, const BatchFile&) override {}
    void FileProgress(int32_t, uint64_t, uint64_t) override {}
    void FileFinished(int32_t, const BatchFile&, const FileResult&) override {}
};

TEST(OptionsConversion, OggBitRateChosenInTheSheetIsTheTargetsNominalBitRate) {
    test::SheetFixture f;
    ASSERT_TRUE(test::RunCommand(
        f,
        [](COptSheet& sheet) {
            sheet.tabs().setCurrentIndex(COptSheet::kOggPage);
            COptOggPage& page = sheet.oggPage();
            test::ChooseText(page.presetList(), "Custom");
            test::Choose(page.sampleRateList(), 44100);
            test::Choose(page.parameterList(), 96);
        },
        true));

    // The next run of the program: the store as OK left it.
    AppSettings loaded(f.settings.StoreFile());
    loaded.Load();
    ASSERT_EQ(loaded.OGGBitRate, 96000);
    loaded.BrowseOutputFolder = 0;

    const std::string source = f.folder.filePath("tone.wav").toStdString();
    test::WriteTone(source, 2);
    QuietObserver observer;
    CancelFlag cancel;
    const std::vector<FileResult> results = RunBatch(
        loaded, {BatchFile{0, source, FORMAT_WAV, 0, {}, {}}}, FORMAT_OGG, observer, cancel);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0].outcome, FileOutcome::Converted);

    COggDecoder target;
    ASSERT_TRUE(target.Open(results[0].targetPath));
    EXPECT_EQ(target.bitrateNominal, 96000);
    EXPECT_EQ(target.sampleRate, 44100);
    EXPECT_EQ(target.channels, 2);
}

}  // namespace
}  // namespace sonalto::ui
