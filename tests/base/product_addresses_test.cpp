/*
 * Compares each built address with its full literal text, so a change to the version, build, host
 * or escaping must be made here too.
 */
#include "base/product_addresses.h"

#include <gtest/gtest.h>

namespace sonalto {
namespace {

TEST(ProductAddresses, WebCommandsBuildTheirAddressesFromTheHomePageAndSupportMail) {
    EXPECT_EQ(UpdateCheckAddress(),
              "https://sonalto.example.com/checkforupdates/?ver=2.0&build=512");
    EXPECT_EQ(FeedbackAddress(), "mailto:support@sonalto.example.com");
    EXPECT_EQ(WebSearchAddress("joint stereo vs stereo"),
              "https://www.google.com/search?q=joint+stereo+vs+stereo");
}

TEST(ProductAddresses, TellAFriendIsAValidMailtoWithEncodedSubjectAndBody) {
    // No raw space, '/', '?' or '&' may appear inside a header value of a mailto: address.
    EXPECT_EQ(TellAFriendAddress(),
              "mailto:?subject=Sonalto%20-%20very%20COOL%20application!!!"
              "&body=Download%20from%20https:%2F%2Fsonalto.example.com%2F");
    // Escaping works on bytes, so the two-byte e acute becomes two escapes. A space becomes %20,
    // not the '+' of the web search, because mailto: does not read '+' as a space.
    EXPECT_EQ(EncodeMailtoValue("a&b=c?d #\xC3\xA9"), "a%26b%3Dc%3Fd%20%23%C3%A9");
}

}  // namespace
}  // namespace sonalto
