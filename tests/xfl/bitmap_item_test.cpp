// Bitmaps in the written project: "DOMBitmapItem" in the "media" section
// with LIBRARY/<name>.png, embedded bitmap assets, "DOMBitmapInstance",
// and the PNG encoder's failures.
#include <gtest/gtest.h>

#include "model/bitmap.h"
#include "model/element.h"
#include "model/frame_clip.h"
#include "tests/support/image_files.h"
#include "tests/xfl/dom_fixture.h"
#include "xfl/png_encoder.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;
using test::compact;
using test::Picture;

// A bitmap of the format whose samples are `colour` (rows without padding;
// the pad bytes of the bitmap's rows are filled with 0xEE) and `alpha`.
std::unique_ptr<Bitmap> makeBitmap(BitmapPixelFormat format, uint16_t width, uint16_t height, const test::Bytes& colour,
                                   const test::Bytes& alpha = {}) {
  // colour must hold height × width × channels bytes and alpha width × height bytes when the
  // format has alpha; for Rgb24 with width 3, rowBytes is 9.
  auto b = std::make_unique<Bitmap>(format, width, height);
  const uint32_t rowBytes = width * b->channels();
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* row = b->row(y);
    // The whole stride is filled with 0xEE before the pixels are copied, so any padding past
    // rowBytes is nonzero and would show up if the writer read it.
    std::fill_n(row, b->stride(), 0xEE);
    std::copy_n(colour.begin() + y * rowBytes, rowBytes, row);
    if (b->hasAlpha()) std::copy_n(alpha.begin() + y * width, width, b->alphaRow(y));
  }
  return b;
}

// The same pixels as RGBA, the way a PNG reader expands them.
Picture rgbaOf(const Bitmap& b) {
  // Every picture is expanded to four samples per pixel, in the RGBA order the PNG reader returns.
  Picture p{b.width, b.height, 4, {}};
  for (uint32_t y = 0; y < b.height; ++y)
    for (uint32_t x = 0; x < b.width; ++x) {
      const uint8_t* row = b.row(y);
      // Formats without alpha read as fully opaque.
      const uint8_t a = b.hasAlpha() ? b.alphaRow(y)[x] : 255;
      if (b.format == BitmapPixelFormat::Indexed8) {
        // The palette holds four bytes per entry, and red, green and blue are taken from bytes 2,
        // 1 and 0 of the entry.
        const uint8_t* entry = &b.palette[4 * row[x]];
        p.samples.insert(p.samples.end(), {entry[2], entry[1], entry[0], a});
      } else if (b.channels() == 1) {
        // A single channel is grey, so it is repeated into red, green and blue.
        p.samples.insert(p.samples.end(), {row[x], row[x], row[x], a});
      } else {
        p.samples.insert(p.samples.end(), {row[3 * x], row[3 * x + 1], row[3 * x + 2], a});
      }
    }
  return p;
}

TEST(BitmapItems, MediaSectionAndPngFiles) {
  test::TempDir dir;
  auto doc = test::movieDocument();
  // Three by two indexes that use all three palette entries; paletteCount limits the palette to
  // those three.
  auto indexed = makeBitmap(BitmapPixelFormat::Indexed8, 3, 2, {0, 1, 2, 2, 1, 0});
  indexed->setPaletteEntry(0, 255, 0, 0);
  indexed->setPaletteEntry(1, 0, 128, 0);
  indexed->setPaletteEntry(2, 1, 2, 3);
  indexed->paletteCount = 3;
  std::vector<std::unique_ptr<Bitmap>> bitmaps;
  bitmaps.push_back(std::move(indexed));
  bitmaps.push_back(makeBitmap(BitmapPixelFormat::Gray8, 2, 2, {0, 50, 100, 255}));
  bitmaps.push_back(makeBitmap(BitmapPixelFormat::Gray8Alpha, 3, 1, {7, 8, 9}, {0, 128, 255}));
  bitmaps.push_back(
      makeBitmap(BitmapPixelFormat::Rgb24, 3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
  bitmaps.push_back(makeBitmap(BitmapPixelFormat::Rgb24Alpha, 2, 1, {200, 100, 50, 25, 12, 6}, {255, 3}));
  // Only the fifth bitmap has a linkage, so only its item carries the linkage attributes.
  bitmaps[4]->linkageIdentifier = u"hero";
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    // Names run from Symbol 00001 to Symbol 00005; the item lambda forms digits with char('0' +
    // n), which only holds for n below 10.
    bitmaps[i]->name = String::format(u"Symbol %05d", static_cast<int>(i + 1));
    doc->addSymbol(static_cast<LibraryNumber>(i + 1), std::move(bitmaps[i]));
  }
  test::RecordingClient client;
  XflWriter writer(dir.path(), &client);
  ASSERT_TRUE(writer.write(*doc)) << std::hex << writer.errorCode();

  const fs::path library = dir / "movie" / "LIBRARY";
  const std::string dom = compact(test::readFile(dir / "movie" / "DOMDocument.xml"));
  // Every item carries the identity the tool gives its items.
  auto item = [](int n, const char* more = "") {
    // The expected itemID differs between items only in its last digit, which is the item's
    // library number, and every item has the same lastModified.
    return std::string("<DOMBitmapItem name=\"Symbol 0000") + char('0' + n) + "\" itemID=\"4dbf4580-323c000" +
           char('0' + n) + "\" href=\"Symbol 0000" + char('0' + n) + ".png\" " + more +
           "lastModified=\"1304380800\" />";
  };
  // All five items must appear back to back in library order between the media tags.
  EXPECT_NE(dom.find("<media>" + item(1) + item(2) + item(3) + item(4) +
                     item(5, "linkageIdentifier=\"hero\" linkageExportForAS=\"true\" "
                             "linkageExportInFirstFrame=\"true\" ") +
                     "</media>"),
            std::string::npos)
      << dom;
  for (const auto& [number, symbol] : doc->library) {
    SCOPED_TRACE(number);
    const fs::path file = library / (symbol->name.toUtf8() + ".png");
    std::string error;
    const Picture png = test::readPngFile(file, &error);
    ASSERT_EQ(error, "");
    // Each PNG must hold exactly the samples that rgbaOf expands from its bitmap.
    const Picture expected = rgbaOf(static_cast<const Bitmap&>(*symbol));
    EXPECT_EQ(png.width, expected.width);
    EXPECT_EQ(png.samples, expected.samples);
  }
  // The "Saving" report comes before each file, in library order.
  const auto at = [&](const std::string& name) {
    // std::find gives the end when no such report exists, so a missing report yields texts.size();
    // that is why the fifth file is also checked against the size.
    return std::find(client.texts.begin(), client.texts.end(), "Saving " + (library / name).string()) -
           client.texts.begin();
  };
  EXPECT_LT(at("Symbol 00001.png"), at("Symbol 00005.png"));
  EXPECT_LT(at("Symbol 00005.png"), static_cast<ptrdiff_t>(client.texts.size()));
}

TEST(BitmapItems, CancellingAtThePngStopsTheWrite) {
  test::TempDir dir;
  auto doc = test::movieDocument();
  auto bitmap = makeBitmap(BitmapPixelFormat::Gray8, 1, 1, {9});
  bitmap->name = u"Symbol 00001";
  doc->addSymbol(1, std::move(bitmap));
  test::RecordingClient client;
  client.stopAt = 3;  // PublishSettings.xml, DOMDocument.xml, the PNG
  XflWriter writer(dir.path(), &client);
  EXPECT_FALSE(writer.write(*doc));
  // Stopping from the client makes write return false with kErrorCancelled, and the PNG's report
  // is the last one made.
  EXPECT_EQ(writer.errorCode(), kErrorCancelled);
  EXPECT_EQ(client.texts.back(), "Saving " + (dir / "movie" / "LIBRARY" / "Symbol 00001.png").string());
}

TEST(BitmapItems, EmbeddedBitmapAssetsStayInTheAssetsFolder) {
  test::TempDir dir;
  auto doc = test::movieDocument();
  auto bitmap = makeBitmap(BitmapPixelFormat::Rgb24, 1, 1, {1, 2, 3});
  bitmap->name = u"Symbol 00001";
  // The written name is the class name with each "/" replaced by "_", so "../../game.Hero" becomes
  // ".._.._game.Hero.png" in the assets folder.
  bitmap->linkageClassName = u"../../game.Hero";
  bitmap->embeddedAsset = true;
  doc->addSymbol(1, std::move(bitmap));
  XflWriter writer(dir.path(), nullptr);
  ASSERT_TRUE(writer.write(*doc));
  // The single Rgb24 pixel 1, 2, 3 reads back with alpha 255, and no LIBRARY file or media item is
  // written for it.
  EXPECT_EQ(test::readPngFile(dir / "assets" / ".._.._game.Hero.png").samples, (test::Bytes{1, 2, 3, 255}));
  EXPECT_FALSE(fs::exists(dir / "movie" / "LIBRARY" / "Symbol 00001.png"));
  EXPECT_NE(compact(test::readFile(dir / "movie" / "DOMDocument.xml")).find("<media />"), std::string::npos);
}

TEST(BitmapItems, FailedWritesFailThePng) {
  const auto bitmap = makeBitmap(BitmapPixelFormat::Rgb24, 64, 64, test::Bytes(64 * 64 * 3, 0x42));
  // For each limit, from no bytes at all up to 100, encodePng must return false, and the stream
  // must still report 0x70 afterwards.
  for (size_t limit : {0, 20, 100}) {
    test::RecordingStream out(limit, 0x70);  // ERROR_DISK_FULL
    std::string why;
    EXPECT_FALSE(encodePng(*bitmap, out, why)) << limit;
    EXPECT_EQ(out.errorCode(), 0x70u);
  }
  // A folder where the file should be: the project write fails with the
  // system's error, not as a success with a missing picture.
  test::TempDir dir;
  auto doc = test::movieDocument();
  auto item = makeBitmap(BitmapPixelFormat::Gray8, 1, 1, {9});
  item->name = u"Symbol 00001";
  doc->addSymbol(1, std::move(item));
  // A directory already sits at the path of the PNG, so the file cannot be created there.
  fs::create_directories(dir / "movie" / "LIBRARY" / "Symbol 00001.png");
  XflWriter writer(dir.path(), nullptr);
  EXPECT_FALSE(writer.write(*doc));
  EXPECT_NE(writer.errorCode(), kNoError);
}

TEST(BitmapItems, PlacedBitmapIsABitmapInstance) {
  test::DomFixture f;
  f.document.addSymbol(2, std::make_unique<Bitmap>(BitmapPixelFormat::Gray8, 1, 1));
  f.document.findSymbol(2)->name = u"Symbol 00002";
  // The scale 0x20000 is 2 in 16.16 and is written as a="2"; the translations of 40 and 60 twips
  // are written as tx="2" and ty="3".
  const Matrix matrix{.scaleX = 0x20000, .scaleY = 0x10000, .translateX = 40, .translateY = 60};
  Element element(matrix, ColorTransform{}, 2);
  element.name = u"photo";
  ASSERT_TRUE(f.dom.writeElement(element));
  // Neither the element's name nor the unit scaleY appears in the written instance.
  EXPECT_EQ(f.text(),
            "<DOMBitmapInstance libraryItemName=\"Symbol 00002\"><matrix><Matrix a=\"2\" tx=\"2\" ty=\"3\" />"
            "</matrix></DOMBitmapInstance>");
}

}  // namespace
}  // namespace orvex
