#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tags/full_tag.h"
#include "tags/vorbis_comment_tags.h"

namespace sonalto {

// ReplayGain 2.0 fields as Vorbis comments and ID3v2 TXXX frames name them. A gain is in dB
// against the reference loudness, written "-7.50 dB"; a peak is the linear sample (or true) peak
// where 1.0 is full scale, written "0.988553".
inline constexpr std::string_view kTrackGainField = "REPLAYGAIN_TRACK_GAIN";
inline constexpr std::string_view kTrackPeakField = "REPLAYGAIN_TRACK_PEAK";
inline constexpr std::string_view kAlbumGainField = "REPLAYGAIN_ALBUM_GAIN";
inline constexpr std::string_view kAlbumPeakField = "REPLAYGAIN_ALBUM_PEAK";
inline constexpr std::string_view kReferenceLoudnessField = "REPLAYGAIN_REFERENCE_LOUDNESS";
// The loudness a ReplayGain 2.0 gain brings a file to.
inline constexpr double kReplayGainReferenceLufs = -18.0;

// Opus files hold gains as R128_TRACK_GAIN and R128_ALBUM_GAIN instead: a whole number of
// 1/256 dB (Q7.8) against the EBU R128 reference, -23 LUFS, which lies 5 dB below ReplayGain's;
// they have no peak fields.
inline constexpr std::string_view kR128TrackGainField = "R128_TRACK_GAIN";
inline constexpr std::string_view kR128AlbumGainField = "R128_ALBUM_GAIN";
inline constexpr double kR128ReferenceLufs = -23.0;

// What a target's ReplayGain fields hold; an unset value gives no field.
struct ReplayGainValues {
    std::optional<double> trackGain;  // dB
    std::optional<double> trackPeak;  // linear
    std::optional<double> albumGain;
    std::optional<double> albumPeak;
};

// "-7.50 dB", "+2.31 dB"
std::string GainText(double gainDb);
// "0.988553"
std::string PeakText(double peak);
// The number a gain or peak text starts with ("-7.5 dB", "-7.50", " +3 dB"); nothing when it
// does not start with one.
std::optional<double> GainNumber(std::string_view text);

// True for the four gain and peak fields and the reference loudness, named in any case.
bool IsReplayGainField(std::string_view name);

// A level change of `levelDb` applied to the samples, carried into the tag: each gain lowered
// by it and each peak scaled by it, so that a player applying the gain plays the target as loud
// as it played the source. A peak that was at or under full scale stays there, as the samples
// are clipped at full scale. A field whose value is not a number is dropped rather than left
// wrong.
void ShiftReplayGain(FullTag& tag, double levelDb);
void ShiftReplayGain(VorbisComments& comments, double levelDb);

// Removes every ReplayGain field.
void DropReplayGain(FullTag& tag);
void DropReplayGain(VorbisComments& comments);

// Replaces the ReplayGain fields by `values` (the reference loudness among them, for the
// tools that read it).
void SetReplayGain(FullTag& tag, const ReplayGainValues& values);
void SetReplayGain(VorbisComments& comments, const ReplayGainValues& values);

// The ReplayGain fields as an Opus file holds them: each gain becomes its R128 field (replacing
// one already there), and the peaks and the reference loudness, which Opus has no field for, are
// left out. A gain that is not a number is dropped.
void ReplayGainAsR128(VorbisComments& comments);

// An Opus source's R128 gains as ReplayGain gains, where the list has no ReplayGain gain of that
// kind, so that the rules that keep, move, drop and replace gains see them. An R128 value that
// is not a whole number is dropped.
void R128AsReplayGain(VorbisComments& comments);

}  // namespace sonalto
