// The identity of library items: the time read from the movie's metadata
// and the identifier's format.
#include "xfl/item_identity.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex {
namespace {

uint32_t timeOf(std::string_view metadata) {
  return itemTime({reinterpret_cast<const uint8_t*>(metadata.data()), metadata.size()});
}

TEST(ItemIdentity, TimeFromTheMovieMetadata) {
  const struct {
    const char* metadata;
    uint32_t expected;
  } cases[] = {
      // As the authoring tool publishes it: element content with a zone.
      {"<rdf:Description><xmp:CreateDate>2023-06-18T15:25:32+02:00</xmp:CreateDate>"
       "<xmp:ModifyDate>2023-06-18T20:25:12+02:00</xmp:ModifyDate></rdf:Description>",
       1687112712},
      {"<xap:ModifyDate>2008-02-29T23:59:59Z</xap:ModifyDate>", 1204329599},
      {"<rdf:Description xmp:ModifyDate=\"2010-01-01T00:00:00-05:30\"/>", 1262323800},
      {"<xmp:ModifyDate>2010-01-01T00:00</xmp:ModifyDate>", 1262304000},
      {"<xmp:ModifyDate>2010-01-01T00:00:00.125+00:00</xmp:ModifyDate>", 1262304000},
      {"<xmp:ModifyDate>2010-01-01</xmp:ModifyDate>", 1262304000},
      // An unreadable date is passed over for the next one.
      {"<xmp:ModifyDate>soon</xmp:ModifyDate><xmp:ModifyDate>2010-01-01</xmp:ModifyDate>", 1262304000},
      // Nothing usable: the fixed time.
      {"", kDefaultItemTime},
      {"<xmp:CreateDate>2023-06-18T15:25:32+02:00</xmp:CreateDate>", kDefaultItemTime},
      {"<ModifyDate>2010-01-01</ModifyDate>", kDefaultItemTime},
      {"<xmp:ModifyDate>1969-12-31T23:59:59Z</xmp:ModifyDate>", kDefaultItemTime},
      {"<xmp:ModifyDate>2106-02-07T06:28:16Z</xmp:ModifyDate>", kDefaultItemTime},
      {"<xmp:ModifyDate>2023-13-01T00:00:00Z</xmp:ModifyDate>", kDefaultItemTime},
      {"<xmp:ModifyDate>2023-06-18T24:00:00Z</xmp:ModifyDate>", kDefaultItemTime},
      {"<xmp:ModifyDate>2010-01", kDefaultItemTime},
  };
  for (const auto& c : cases) EXPECT_EQ(timeOf(c.metadata), c.expected) << c.metadata;
}

TEST(ItemIdentity, IdentifiersInTheToolsFormat) {
  // Eight hex digits of time, eight of counter: the library number under a
  // hash of the document's name.
  EXPECT_EQ(itemID(0x648f05e6, u"movie", 0x1f).toUtf8(), "648f05e6-323c001f");
  EXPECT_EQ(itemID(0, u"movie", 0xFFFF).toUtf8(), "00000000-323cffff");
  EXPECT_EQ(itemID(1, u"movie", 7), itemID(1, u"movie", 7));
  EXPECT_NE(itemID(1, u"movie", 7).toUtf8().substr(9, 4), itemID(1, u"movie2", 7).toUtf8().substr(9, 4));
}

}  // namespace
}  // namespace orvex
