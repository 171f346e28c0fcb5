/*
 * Builds a target's name by collecting the source's tag and path parts into fields and expanding
 * the pattern over them.
 */
#include "convert/pattern_name.h"

#include <optional>

#include "base/path_text.h"
#include "convert/pcm_source.h"
#include "convert/target_path.h"

namespace sonalto {

std::optional<FullTag> CarriedTagOf(const BatchFile& file) {
    const std::unique_ptr<PcmSource> source = MakeSource(file.format);
    // An unknown format or a failed open yields no tag rather than an error, so naming goes on.
    if (!source || !source->Open(file.sourcePath)) return std::nullopt;
    return CarriedTag(source->Tags());
}

NameFields NameFieldsOf(const BatchFile& file, const FullTag* tag) {
    NameFields fields;
    fields.tag = tag;
    fields.stem = StemOf(file.sourcePath);
    const std::string_view extension = ExtensionOf(file.sourcePath);
    // Drops the leading dot, so ".flac" becomes "flac"; the empty case is kept apart because
    // substr(1) would throw on it.
    fields.extension = std::string(extension.empty() ? extension : extension.substr(1));
    fields.folder = file.relativeFolder ? *file.relativeFolder : MirroredFolder(file.sourcePath);
    if (fields.folder.ends_with('/')) fields.folder.pop_back();
    return fields;
}

std::string PatternTargetName(const NamePattern& pattern, const BatchFile& file,
                              FormatCode targetFormat, bool portable) {
    // The fields hold a pointer to this tag, so it has to live until Expand returns.
    const std::optional<FullTag> tag =
        pattern.UsesTag() ? CarriedTagOf(file) : std::optional<FullTag>();
    return pattern.Expand(NameFieldsOf(file, tag ? &*tag : nullptr), TargetExtension(targetFormat),
                          portable);
}

}  // namespace sonalto
