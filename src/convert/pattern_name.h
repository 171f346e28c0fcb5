#pragma once

#include <optional>
#include <string>

#include "base/format_code.h"
#include "convert/batch.h"
#include "tags/name_pattern.h"

namespace sonalto {

// The tag `file` carries over to a target, as a name pattern reads it; nothing when the source
// cannot be read or has none.
std::optional<FullTag> CarriedTagOf(const BatchFile& file);

// The fields of `file` a name pattern reads, with `tag` (which must outlive them) as its tag.
NameFields NameFieldsOf(const BatchFile& file, const FullTag* tag);

// The name `pattern` gives the target of `file` (relative to the target's folder, without the
// extension `targetFormat` adds), from the tag the file carries over to a target and from its
// place on disk. The tag is read only when the pattern uses it; a source whose tag cannot be
// read names its target from its file fields and the pattern's fallbacks.
std::string PatternTargetName(const NamePattern& pattern, const BatchFile& file,
                              FormatCode targetFormat, bool portable);

}  // namespace sonalto
