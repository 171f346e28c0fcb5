/*
 * Turns outcomes, reasons and progress numbers into the translated text the window shows. Each
 * sentence is a literal marked for the translation tools and looked up at run time by Translate(),
 * after which arg() fills in names and numbers. StatusText() handles the outcomes that carry a
 * name or path and leaves the others to OutcomeText(); LoadFailureText() and ReasonsText() build
 * on ReasonText(), which calls itself for a nested cause. No text is cached here, so a result
 * follows the translation installed at the time of the call.
 */
#include "ui/window/core_texts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include "base/path_text.h"
#include "base/product_addresses.h"
#include "convert/status_text.h"

namespace sonalto::ui {
namespace {

// This must equal the context written in the QT_TRANSLATE_NOOP markers of the texts looked up
// here. The markers repeat it as a literal because the extraction tool reads the source and does
// not evaluate constants. With a different spelling the lookup finds nothing and the English text
// is shown.
constexpr char kContext[] = "sonalto::ui::CoreTexts";

// The statuses a row shows as they stand.
[[maybe_unused]] constexpr const char* kFixedStatuses[] = {
    QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Converting..."),
    QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Searching files..."),
};

// The messages before a batch, shown through CMainDlg's own tr().
[[maybe_unused]] constexpr const char* kBatchStartMessages[] = {
    QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "You should select a file at least."),
    QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "There aren't files in list."),
};

// A text without a translation comes back unchanged, read as UTF-8, so it does no harm to pass a
// text that was never marked.
QString Translate(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

// Bytes that are not valid UTF-8 turn into replacement characters. The result is therefore for
// display, and a path shown this way cannot be relied on to open the file again.
QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// A loudness figure with one decimal, as the command line prints it.
QString Figure(double value) {
    // QString::number() ignores the locale and writes a decimal point: -14.04 gives "-14.0".
    // StatusText() formats its loudness through QLocale instead, where the same value may read
    // "-14,0".
    return QString::number(value, 'f', 1);
}

// "44100 Hz, 2 channels", as the verifier names a stream's format.
QString RateAndChannels(int32_t rate, int32_t channels) {
    // Singular and plural are two separate marked sentences, chosen by a count of exactly 1. Both
    // hold the same two placeholders, so the arg() calls after the choice fit either one.
    return (channels == 1
                ? Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "%1 Hz, %2 channel"))
                : Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "%1 Hz, %2 channels")))
        .arg(rate)
        .arg(channels);
}

// A stream's format as a change names it: the rate where the rates differ, the layout where
// the channels do.
QString ChangedFormat(int32_t rate, int32_t channels, bool rates, bool layouts) {
    // Only the parts that differ are collected, so the join puts a space between them just when
    // there are two. A rate of 44100 with one channel gives "44100 Hz mono" when both flags are
    // set, "44100 Hz" for the rate alone, "mono" for the layout alone, and an empty text for
    // neither.
    QStringList parts;
    if (rates) parts.append(QStringLiteral("%1 Hz").arg(rate));
    if (layouts) {
        parts.append(channels == 1
                         ? Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "mono"))
                         : Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "stereo")));
    }
    return parts.join(QLatin1Char(' '));
}

}  // namespace

// Gives the texts that need no name or path. A caller that has the whole entry should use
// StatusText(), which puts the target's name or the failed path into the sentence.
QString OutcomeText(FileOutcome outcome) {
    switch (outcome) {
        case FileOutcome::TargetIsSource:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "Target file name is same as original file"));
        case FileOutcome::TargetExistsSkipped:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Target exists and skipped"));
        case FileOutcome::Cancelled:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Cancelled"));
        // These end in the general failure text, and that includes Converted, so a successful
        // outcome should not be passed here. StatusText() answers Converted, FolderFailed,
        // FileFailed and PairSkipped before it would call this function. They are listed by name
        // without a default, which lets a compiler warn here when an outcome is added to the
        // enumeration and not handled.
        case FileOutcome::Converted:
        case FileOutcome::FolderFailed:
        case FileOutcome::FileFailed:
        case FileOutcome::PairSkipped:
        case FileOutcome::Failed:
            break;
    }
    return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Conversion Failure"));
}

// The text argument counts only while the entry has no outcome; once there is one, the sentence is
// built from the entry's own fields and the argument is ignored.
QString StatusText(const FileEntry& entry, const std::string& text) {
    // The text itself is the lookup key. "Converting..." is marked in kFixedStatuses and can come
    // back translated, while a text that is not in the translation is shown as it stands.
    if (!entry.outcome) return Translate(text.c_str());
    switch (*entry.outcome) {
        // Both values go into one arg() call, which fills the placeholders in a single pass. A
        // target named "mix%2.mp3" thus keeps its "%2"; with two chained calls the loudness would
        // land inside the name. Without a measured loudness the file name alone is the status.
        case FileOutcome::Converted:
            if (entry.loudness) {
                // The target's name, and its loudness where the batch measured it.
                return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "%1 (%2 LUFS)"))
                    .arg(Utf8(FileNameOf(entry.targetPath)),
                         QLocale().toString(*entry.loudness, 'f', 1));
            }
            return Utf8(FileNameOf(entry.targetPath));
        case FileOutcome::FolderFailed:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "Failed to create folder \"%1\""))
                .arg(Utf8(entry.failedPath));
        case FileOutcome::FileFailed:
            return Translate(
                       QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Failed to create file \"%1\"."))
                .arg(Utf8(entry.failedPath));
        case FileOutcome::PairSkipped:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "Skipped. Please use %1 to convert between WAV "
                                               "and MP3."))
                .arg(Utf8(SiblingProductText()));
        // Outcomes without a name or path of their own come here. Because of the default, a
        // compiler does not point at this switch when an outcome is added, so one that carries a
        // path needs its case written by hand.
        default:
            return OutcomeText(*entry.outcome);
    }
}

// The number fields of a Reason have no fixed meaning; the code decides it. The field position is
// a sample position for DecodingError, a count for SamplesClipped and a bit width for
// VerifyWidthDiffers. A case here and the place that fills the reason must therefore change
// together. The placeholders of a sentence are filled by number, so a translation may reorder them
// but has to keep each one.
QString ReasonText(const Reason& reason) {
    // Times are worked out from reason.rate, so a reason whose sentence shows a time must carry
    // the sample rate as well as the sample count. At a rate of 44100, 441000 samples are ten
    // seconds.
    const auto time = [&reason](uint64_t samples) {
        return Utf8(PlayingTime(samples, reason.rate));
    };
    switch (reason.code) {
        // The detail is already a whole message and is shown without a lookup, in whatever
        // language it was written.
        case ReasonCode::Message:
            return Utf8(reason.detail);
        case ReasonCode::NoConversion:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "no conversion for this source format"));
        case ReasonCode::PairNeedsAllPairs:
            return Translate(QT_TRANSLATE_NOOP(
                "sonalto::ui::CoreTexts",
                "WAV and MP3 are converted into each other only with the \"Convert between all "
                "formats\" option (--all-pairs on the command line)"));
        case ReasonCode::ConversionFailed:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "the conversion failed"));
        case ReasonCode::TargetMissing:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "the target is empty or missing"));
        // The field rate holds the source's rate and otherRate the one asked for: 96000 and 11025
        // read "cannot convert 96000 Hz to 11025 Hz". Swapping the two calls would turn the
        // statement round.
        case ReasonCode::CannotResample:
            return Translate(
                       QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "cannot convert %1 Hz to %2 Hz"))
                .arg(reason.rate)
                .arg(reason.otherRate);
        case ReasonCode::DecodingError:
            // An empty detail selects a sentence of its own, since the longer one would end in a
            // bare colon.
            if (reason.detail.empty()) {
                return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                                   "decoding error at %1 (sample %2)"))
                    .arg(time(reason.position))
                    .arg(reason.position);
            }
            // The detail is inserted last. Each chained arg() searches the whole text so far for
            // its lowest placeholder, so a detail holding something like "%2" would be altered if
            // a number were still to be filled in after it.
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "decoding error at %1 (sample %2): %3"))
                .arg(time(reason.position))
                .arg(reason.position)
                .arg(Utf8(reason.detail));
        // The field position is the number of clipped samples here, not a place in the stream.
        case ReasonCode::SamplesClipped:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "%1 samples clipped by the level change"))
                .arg(reason.position);
        // Both lengths are turned into times at the same rate: where the source stopped, and how
        // long it should have been.
        case ReasonCode::SourceEndsEarly:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "source ends at %1 of %2"))
                .arg(time(reason.position), time(reason.total));
        case ReasonCode::NoDecoder:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "no decoder for this source format"));
        case ReasonCode::NoEncoder:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "no encoder for this target format"));
        case ReasonCode::NoUsableSourceFormat:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "the source reports no usable sample format"));
        case ReasonCode::TargetPathTooLong:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "the target path is too long"));
        case ReasonCode::CannotCreateTarget:
            if (reason.detail.empty()) {
                return Translate(
                    QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "cannot create the target"));
            }
            return Translate(
                       QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "cannot create the target: %1"))
                .arg(Utf8(reason.detail));
        case ReasonCode::TargetNotReplaceable:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "the existing target cannot be replaced"));
        case ReasonCode::EncoderRefusesFormat:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "the target format is not one the encoder takes"));
        // The field position carries the length the source announces. It is shown as a plain
        // sample count, so this reason needs no rate.
        case ReasonCode::NoAudioOfAnnounced:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "the source decodes to no audio of the %1 samples "
                                               "it announces"))
                .arg(reason.position);
        case ReasonCode::Mp3DecodesToNothing:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "the MP3 stream decodes to no audio"));
        case ReasonCode::StreamEndsEarly:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "source ends at %1, before the end of its stream"))
                .arg(time(reason.position));
        case ReasonCode::SourceCutMeanwhile:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "the source was cut short while it was converted"));
        case ReasonCode::DiskFull:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "the disk is full"));
        // The field number carries the encoder's error code. The channel count both selects the
        // sentence and fills %2, and the three arg() calls apply to whichever sentence was chosen,
        // so the two must keep the same placeholders in the same roles.
        case ReasonCode::Mp3CannotEncode:
            return (reason.channels == 1
                        ? Translate(QT_TRANSLATE_NOOP(
                              "sonalto::ui::CoreTexts",
                              "the MP3 encoder cannot encode %1 Hz, %2 channel (LAME error %3)"))
                        : Translate(QT_TRANSLATE_NOOP(
                              "sonalto::ui::CoreTexts",
                              "the MP3 encoder cannot encode %1 Hz, %2 channels (LAME error %3)")))
                .arg(reason.rate)
                .arg(reason.channels)
                .arg(reason.number);
        case ReasonCode::MeterRefused:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "the loudness meter refused the samples"));
        case ReasonCode::FlacEncoderFailed:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "FLAC encoder: %1"))
                .arg(Utf8(reason.detail));
        // The count is in number, not in position as for the ID3v2 frames further down. The
        // wording "comment(s)" covers one and several, so no second sentence is needed.
        case ReasonCode::FlacMetadataLeftOut:
            return Translate(QT_TRANSLATE_NOOP(
                                 "sonalto::ui::CoreTexts",
                                 "the FLAC target leaves out %1 comment(s) or picture(s) its "
                                 "metadata cannot hold"))
                .arg(reason.number);
        case ReasonCode::NoRoomForGains:
            return Translate(QT_TRANSLATE_NOOP(
                "sonalto::ui::CoreTexts",
                "the measured ReplayGain fields do not fit the room kept in the tag"));
        // Here number is a bitrate in kbit/s and rate the sample rate in Hz.
        case ReasonCode::NoGaplessHeader:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "no gapless header fits a %1 kbit/s frame at %2 Hz, "
                                               "so players keep the encoder's delay and padding "
                                               "(silence at both ends)"))
                .arg(reason.number)
                .arg(reason.rate);
        case ReasonCode::Id3v2PicturesLeftOut:
            return Translate(QT_TRANSLATE_NOOP(
                "sonalto::ui::CoreTexts",
                "the pictures of the tag left out: larger than an ID3v2 tag can hold"));
        case ReasonCode::Id3v2TagLeftOut:
            return Translate(QT_TRANSLATE_NOOP(
                "sonalto::ui::CoreTexts", "the tag left out: larger than an ID3v2 tag can hold"));
        case ReasonCode::WriteFailed:
            if (reason.detail.empty()) {
                return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "write error"));
            }
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "write error: %1"))
                .arg(Utf8(reason.detail));
        // A nested cause takes precedence over the plain detail, and only the first one is read.
        // It goes through ReasonText() again, so the inner part is translated too: a cause of
        // VerifyLengthDiffers with 1000 and 1152 gives "the target does not verify: it decodes to
        // 1000 samples, not the 1152 written". The recursion goes one level down for each nested
        // cause and ends at a reason without one. CannotMeasureLoudness, VerifyCannotRead and
        // VerifyCannotDecode follow the same pattern.
        case ReasonCode::TargetDoesNotVerify:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "the target does not verify: %1"))
                .arg(reason.cause.empty() ? Utf8(reason.detail) : ReasonText(reason.cause[0]));
        case ReasonCode::StaleReplayGain:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "the target keeps the source's ReplayGain values, "
                                               "which the level change made wrong"));
        case ReasonCode::CannotMeasureLoudness:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "cannot measure the loudness: %1"))
                .arg(reason.cause.empty() ? Utf8(reason.detail) : ReasonText(reason.cause[0]));
        case ReasonCode::MeasureCancelled:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "cancelled"));
        // The order is the loudness reached, the loudness wanted, then the peak ceiling. With
        // -16.2, -14 and -1 the sentence reads "normalised to -16.2 LUFS instead of -14.0 LUFS, so
        // that the true peak stays under -1.0 dBTP".
        case ReasonCode::NormalisedUnderCeiling:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "normalised to %1 LUFS instead of %2 LUFS, so that "
                                               "the true peak stays under %3 dBTP"))
                .arg(Figure(reason.lufs), Figure(reason.wantedLufs), Figure(reason.ceilingDb));
        case ReasonCode::TargetIsSourceItself:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "the target is the source itself"));
        case ReasonCode::OutputFolderGone:
            return Translate(QT_TRANSLATE_NOOP(
                "sonalto::ui::CoreTexts",
                "the output folder was removed or renamed during the conversion"));
        case ReasonCode::TemporaryFileReplaced:
            return Translate(QT_TRANSLATE_NOOP(
                "sonalto::ui::CoreTexts",
                "the temporary file was removed or replaced during the conversion"));
        case ReasonCode::CannotPlaceTarget:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "cannot put the target in place: %1"))
                .arg(Utf8(reason.detail));
        case ReasonCode::FolderNotFlushed:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "the target is complete, but its folder could not "
                                               "be flushed to disk: %1"))
                .arg(Utf8(reason.detail));
        case ReasonCode::NotSupportedAudioFile:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "not a supported audio file"));
        case ReasonCode::CannotOpenFile:
            // An empty detail has a meaning of its own here: the file does not exist. An error of
            // another kind must bring a detail, or it would be reported as a missing file.
            if (reason.detail.empty()) {
                return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                                   "cannot open the file: no such file"));
            }
            return Translate(
                       QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "cannot open the file: %1"))
                .arg(Utf8(reason.detail));
        case ReasonCode::FolderNotFile:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "a folder, not a file"));
        case ReasonCode::NotRegularFile:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "not a regular file"));
        case ReasonCode::SpeexInOgg:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Speex in Ogg is not supported"));
        case ReasonCode::NotOggAudio:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "not an Ogg audio stream of Vorbis, Opus or FLAC"));
        case ReasonCode::NoProbe:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "no probe for this source format"));
        case ReasonCode::VerifyCannotOpenAgain:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "it cannot be opened again"));
        case ReasonCode::VerifyCannotRead:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "it cannot be read: %1"))
                .arg(reason.cause.empty() ? Utf8(reason.detail) : ReasonText(reason.cause[0]));
        case ReasonCode::VerifyCannotDecode:
            return Translate(
                       QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "it cannot be decoded: %1"))
                .arg(reason.cause.empty() ? Utf8(reason.detail) : ReasonText(reason.cause[0]));
        case ReasonCode::VerifyCannotReadAgain:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "it cannot be read again"));
        case ReasonCode::VerifyNoCheck:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "no check for this target format"));
        // What was decoded is in rate and channels, what was expected in otherRate and number, so
        // number is a channel count here. Values of 48000, 2, 44100 and 1 give "it decodes as
        // 48000 Hz, 2 channels, not 44100 Hz, 1 channel".
        case ReasonCode::VerifyFormatDiffers:
            return Translate(
                       QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "it decodes as %1, not %2"))
                .arg(RateAndChannels(reason.rate, reason.channels),
                     RateAndChannels(reason.otherRate, reason.number));
        // The sample fields carry bit widths: position the decoded one and total the expected one.
        // With 16 and 24 the text is "it decodes as 16-bit samples, not 24-bit".
        case ReasonCode::VerifyWidthDiffers:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "it decodes as %1-bit samples, not %2-bit"))
                .arg(reason.position)
                .arg(reason.total);
        // The decoded length comes first and the written one second, both as counts of samples and
        // not as times.
        case ReasonCode::VerifyLengthDiffers:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "it decodes to %1 samples, not the %2 written"))
                .arg(reason.position)
                .arg(reason.total);
        // Unlike DecodingError, this names the sample alone and no time, so it does not depend on
        // reason.rate being set.
        case ReasonCode::VerifyDecodingError:
            if (reason.detail.empty()) {
                return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                                   "decoding error at sample %1"))
                    .arg(reason.position);
            }
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "decoding error at sample %1: %2"))
                .arg(reason.position)
                .arg(Utf8(reason.detail));
        case ReasonCode::VerifySamplesDiffer:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "its samples differ from those written"));
        case ReasonCode::VerifyCommentsDiffer:
            return Translate(QT_TRANSLATE_NOOP(
                "sonalto::ui::CoreTexts", "its comments read back differently from those written"));
        case ReasonCode::VerifyFramesNotRecorded:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "its frames were not recorded"));
        case ReasonCode::VerifyMd5Differs:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "its MD5 signature differs from the one written"));
        case ReasonCode::VerifyFramesDiffer:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "its frames differ from those written"));
        case ReasonCode::VerifyId3v2Differs:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                  "its ID3v2 tag reads back differently from the one written"));
        case ReasonCode::VerifyId3v1Differs:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                  "its ID3v1 tag reads back differently from the one written"));
        case ReasonCode::VerifyLameTagMissing:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "its LAME tag is missing or damaged"));
        case ReasonCode::VerifyChecksumDiffers:
            return Translate(QT_TRANSLATE_NOOP(
                "sonalto::ui::CoreTexts",
                "its MPEG frames do not match the checksum the encoder recorded"));
        // Time and detail go in together in one pass, so a percent sign in the detail is not taken
        // for a placeholder.
        case ReasonCode::DecodingStopped:
            return Translate(
                       QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "decoding stopped at %1: %2"))
                .arg(time(reason.position), Utf8(reason.detail));
        // Both values are lengths at reason.rate: what could be decoded, then the length it is
        // compared with.
        case ReasonCode::DamagedFramesSkipped:
            return Translate(
                       QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                         "damaged frames skipped: the stream decodes to %1 of %2"))
                .arg(time(reason.position), time(reason.total));
        // Two formats are packed into one reason: the old one in otherRate and channels, the new
        // one in number and total. The field rate is not part of either; it serves time() for the
        // position of the change. From 44100 Hz stereo to 48000 Hz stereo only the rates are
        // named, "from 44100 Hz to 48000 Hz"; if the layout changes too, it follows each rate. At
        // least one of the two must differ, or both names come out empty.
        case ReasonCode::StreamFormatChanges: {
            const bool rates = reason.otherRate != reason.number;
            // The channel count is widened to the unsigned type of total, which avoids a
            // comparison between signed and unsigned values.
            const bool layouts = static_cast<uint64_t>(reason.channels) != reason.total;
            // Narrowed back for ChangedFormat(); total holds a channel count here, so the value is
            // small.
            const auto toChannels = static_cast<int32_t>(reason.total);
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "the stream changes from %1 to %2 at %3"))
                .arg(ChangedFormat(reason.otherRate, reason.channels, rates, layouts),
                     ChangedFormat(reason.number, toChannels, rates, layouts),
                     time(reason.position));
        }
        // The number of changes is in number; no position or rate is needed.
        case ReasonCode::FormatChangesCounted:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "the stream changes format %1 times in all"))
                .arg(reason.number);
        case ReasonCode::OutOfMemory:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "out of memory"));
        case ReasonCode::NotFlacFile:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "not a FLAC file"));
        case ReasonCode::OggHoldsNoFlac:
            return Translate(QT_TRANSLATE_NOOP(
                "sonalto::ui::CoreTexts", "not a FLAC file: the Ogg stream holds no FLAC audio"));
        case ReasonCode::NotOggVorbisFile:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "not a readable OGG Vorbis file"));
        case ReasonCode::NotOpusFile:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "not an Opus file"));
        case ReasonCode::OpusStreamUnsupported:
            return Translate(QT_TRANSLATE_NOOP(
                "sonalto::ui::CoreTexts", "unsupported Opus stream (a newer version or mapping)"));
        // The detail is a piece of the sentence here, the name of the file type, and not an
        // explanation after a colon. It is inserted untranslated.
        case ReasonCode::NotReadableContainer:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "not a readable %1 file"))
                .arg(Utf8(reason.detail));
        case ReasonCode::NotAiffFile:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "not an AIFF file"));
        case ReasonCode::NotWave64File:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "not a Wave64 file"));
        case ReasonCode::ContainerEncodingUnsupported:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "unsupported %1 encoding"))
                .arg(Utf8(reason.detail));
        case ReasonCode::NotWavFile:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "not a WAV file"));
        case ReasonCode::WavNoFormatChunk:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "not a readable WAV file: no usable format chunk"));
        case ReasonCode::WavAudioDataMissing:
            return Translate(QT_TRANSLATE_NOOP(
                "sonalto::ui::CoreTexts", "not a readable WAV file: the audio data is missing"));
        case ReasonCode::WavNoMpegFrame:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                  "not a readable WAV file: no MPEG audio frame in its data"));
        case ReasonCode::WavUnsupportedEncoding:
            // The encoding's technical name passes as it stands.
            return Translate(
                       QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "unsupported WAV encoding: %1"))
                .arg(Utf8(reason.detail));
        case ReasonCode::CannotReadPosition:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "cannot read the file's position"));
        case ReasonCode::CannotFindEnd:
            return Translate(
                QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "cannot find the end of the file"));
        case ReasonCode::Mp3DecoderSetupFailed:
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                               "cannot set up the MPEG audio decoder: %1"))
                .arg(Utf8(reason.detail));
        case ReasonCode::Mp3NoFrameFound:
            return Translate(QT_TRANSLATE_NOOP(
                "sonalto::ui::CoreTexts", "not a readable MP3 file: no MPEG audio frame found"));
        // Four fields are used: position counts the frames left out, detail names the first of
        // them, total is the limit for a frame and number the limit for a picture, both in MiB.
        // The limits are inserted as they come, so they must already be in MiB and not in bytes.
        case ReasonCode::Id3v2FramesTooLarge:
            return (reason.position == 1
                        ? Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                                      "%1 ID3v2 frame (the first %2) left out: "
                                                      "larger than %3 MiB a frame or %4 MiB a "
                                                      "picture"))
                        : Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                                      "%1 ID3v2 frames (the first %2) left out: "
                                                      "larger than %3 MiB a frame or %4 MiB a "
                                                      "picture")))
                .arg(reason.position)
                .arg(Utf8(reason.detail))
                .arg(reason.total)
                .arg(reason.number);
        // As above, position is the count that selects singular or plural, while total is the
        // limit in MiB for the tag as a whole.
        case ReasonCode::Id3v2FramesPastSize:
            return (reason.position == 1
                        ? Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                                      "%1 ID3v2 frame left out past %2 MiB of tag"))
                        : Translate(
                              QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                                "%1 ID3v2 frames left out past %2 MiB of tag")))
                .arg(reason.position)
                .arg(reason.total);
        // Here total is a number of frames, not a size: a position of 5 and a total of 1000 give
        // "5 ID3v2 frames left out past the first 1000".
        case ReasonCode::Id3v2FramesPastCount:
            return (reason.position == 1
                        ? Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                                      "%1 ID3v2 frame left out past the first %2"))
                        : Translate(
                              QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                                "%1 ID3v2 frames left out past the first %2")))
                .arg(reason.position)
                .arg(reason.total);
        // Up to two kinds of damage are gathered and joined, so that one reason can report both.
        // With a position of 3 and a number of 1 the text is "damaged FLAC audio: 3 damaged frames
        // skipped; the decoded audio does not match the file's MD5 signature".
        case ReasonCode::FlacAudioDamaged: {
            QStringList damage;
            // With no skipped frame this part is left out altogether, so the text does not say "0
            // damaged frames".
            if (reason.position > 0) {
                damage.append((reason.position == 1
                                   ? Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                                                 "%1 damaged frame skipped"))
                                   : Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                                                 "%1 damaged frames skipped")))
                                  .arg(reason.position));
            }
            // The field number is a flag in this reason: a value other than zero reports the
            // mismatch, and the value itself is not shown.
            if (reason.number != 0) {
                damage.append(Translate(QT_TRANSLATE_NOOP(
                    "sonalto::ui::CoreTexts",
                    "the decoded audio does not match the file's MD5 signature")));
            }
            return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "damaged FLAC audio: %1"))
                .arg(damage.join(QStringLiteral("; ")));
        }
    }
    // Reached by a code the switch does not list. The switch has no default, so a compiler can
    // warn about a missing case; until one is written the reason shows its bare detail, which may
    // be empty.
    return Utf8(reason.detail);
}

// One line for each reason in the order given, with no line break after the last. An empty list
// gives an empty text.
QString ReasonsText(const std::vector<Reason>& reasons) {
    QStringList lines;
    for (const Reason& reason : reasons) lines.append(ReasonText(reason));
    return lines.join(QLatin1Char('\n'));
}

// Two files at 40 and 75 percent give "Converting a.wav...40%, b.flac...75%". The order is that of
// the list passed in, and an empty list gives an empty text without the word "Converting".
QString FileProgressLine(const std::vector<FileInHand>& files) {
    // "Converting NAME...PERCENT%", several joined by commas.
    QString list;
    for (const FileInHand& file : files) {
        if (!list.isEmpty()) list += QStringLiteral(", ");
        // The arg() call belongs to the short literal alone, because a member call binds tighter
        // than the plus sign. A "%1" in a file name is therefore left as it is. The last percent
        // sign in the literal has no digit after it and stays as text.
        list += Utf8(file.name) + QStringLiteral("...%1%").arg(file.percent);
    }
    if (list.isEmpty()) return {};
    // The finished list is the single and last insertion, so percent signs in it are not searched
    // again.
    return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Converting %1")).arg(list);
}

// The number is shown as given, so the caller must count from 1: 3, 12 and MP3 read "Converting 3
// of 12 file(s) to MP3...". LoadProgressText() differs and takes an index from 0.
QString BatchProgressLine(int32_t number, int32_t total, FormatCode target) {
    // The name is passed with its length, so it need not end in a null character.
    return Translate(
               QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Converting %1 of %2 file(s) to %3..."))
        .arg(number)
        .arg(total)
        .arg(QString::fromUtf8(TargetDisplayName(target).data(),
                               static_cast<qsizetype>(TargetDisplayName(target).size())));
}

// A negative total means that the number of files is not known yet; the index is then ignored, as
// in LoadSession::Searching(), which passes 0 and -1.
QString LoadProgressText(int index, int total) {
    // The constant is also the lookup key, so it is translated only while its text matches the
    // "Searching files..." marked in kFixedStatuses.
    if (total < 0) return Translate(kSearchingFilesText);
    // The index counts from 0 and the text from 1: an index of 0 and a total of 5 read "Adding
    // file 1 of 5...".
    return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "Adding file %1 of %2..."))
        .arg(index + 1)
        .arg(total);
}

// Gives one message for the whole load. An empty result means that nothing failed, so a caller can
// use it to decide whether there is something to show.
QString LoadFailureText(const LoadResult& result) {
    if (result.failed == 0) return {};
    // Each listed path on a line, its reason indented on the next, then one line for the rest.
    QString report;
    for (const LoadFailure& failure : result.listedFailures) {
        report += Utf8(failure.path) + QLatin1Char('\n');
        // A failure without a reason shows its path alone, without an indented empty line below
        // it.
        if (!failure.reason.empty()) {
            report += QStringLiteral("    ") + ReasonText(failure.reason) + QLatin1Char('\n');
        }
    }
    // The field failed counts the failures, while the list may hold fewer of them. With 12 failed
    // and 10 listed, a single closing line stands for the other two. The size is cast because
    // failed is a signed int.
    if (result.failed > static_cast<int>(result.listedFailures.size())) {
        report += Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts", "<more files>...")) +
                  QLatin1Char('\n');
    }
    // The report and the support address go in together in one pass, because the report holds file
    // paths: a "%2" in a path would otherwise be replaced by the address. The report already ends
    // in a line break, so the one after %1 leaves an empty line before the closing sentence.
    return Translate(QT_TRANSLATE_NOOP("sonalto::ui::CoreTexts",
                                       "Failed to load the following files.\n\n%1\nTo get help, "
                                       "please contact <%2>."))
        .arg(report, QLatin1String(kSupportAddress));
}

}  // namespace sonalto::ui
