#include "tags/taglib_warm_up.h"

#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>

#include <mutex>

namespace sonalto {

void WarmUpTagLib() {
    static std::once_flag filled;
    std::call_once(filled, [] {
        TagLib::ID3v2::TextIdentificationFrame::involvedPeopleMap();
        // A round through properties fills the frame and TXXX key maps (protected in TagLib):
        // setProperties the ones from names, properties() the ones to names.
        TagLib::ID3v2::Tag tag;
        TagLib::PropertyMap properties;
        properties["TITLE"] = TagLib::StringList("title");
        properties["ARRANGER"] = TagLib::StringList("arranger");
        properties["MUSICBRAINZ_TRACKID"] = TagLib::StringList("id");
        properties["REPLAYGAIN_TRACK_GAIN"] = TagLib::StringList("-1.00 dB");
        tag.setProperties(properties);
        static_cast<void>(tag.properties());
        static_cast<void>(tag.render());
    });
}

}  // namespace sonalto
