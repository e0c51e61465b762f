// Sounds as RIFF/WAVE files and videos as ".dat" files, and their items in
// the "media" section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "model/sound.h"
#include "model/video.h"
#include "tests/xfl/dom_fixture.h"
#include "tests/xfl/recording_stream.h"
#include "xfl/video_data_writer.h"
#include "xfl/wav_writer.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

// Reads a little-endian 32-bit value, taking the bytes from the highest address down: bytes 10 00
// 00 00 give 16.
uint32_t u32At(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
  return v;
}
// The 16-bit little-endian counterpart of u32At.
uint16_t u16At(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}
// Copies eight bytes into a double in the machine's own byte order.
double f64At(const std::string& s, size_t at) {
  double v;
  std::memcpy(&v, s.data() + at, 8);
  return v;
}

// Builds a sound at 22050 Hz with one chunk of `count` samples. Byte i holds i mod 256, so the
// last of 1000 bytes is 999 mod 256 = 231.
std::unique_ptr<Sound> makeSound(LibraryNumber number, uint8_t channels, uint8_t bytesPerSample, uint32_t count) {
  auto sound = std::make_unique<Sound>(String::format(u"Symbol %05d", number));
  sound->channels = channels;
  sound->bytesPerSample = bytesPerSample;
  sound->sampleRate = 22050;
  uint8_t* out = sound->appendChunk(count);
  for (uint32_t i = 0; i < count * bytesPerSample; ++i) out[i] = static_cast<uint8_t>(i);
  return sound;
}

// Checks every field of the 44-byte RIFF header for three layouts, including a sound with no
// samples.
TEST(MediaItems, WaveLayout) {
  const struct {
    uint8_t channels, bytesPerSample;
    uint32_t count;
  } cases[] = {{1, 1, 1000}, {2, 2, 6}, {1, 2, 0}};
  for (const auto& c : cases) {
    const auto sound = makeSound(1, c.channels, c.bytesPerSample, c.count);
    test::RecordingStream out;
    ASSERT_TRUE(writeWave(*sound, out));
    const std::string wave = out.all();
    // For {2, 2, 6} this is 24 bytes, giving a RIFF size of 60 and a byte rate of 22050 × 4 =
    // 88200.
    const uint32_t dataBytes = c.count * c.bytesPerSample;
    ASSERT_EQ(wave.size(), 44 + dataBytes);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_EQ(u32At(wave, 4), dataBytes + 36);
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
    // A 16-byte fmt chunk with format 1 (PCM).
    EXPECT_EQ(u32At(wave, 16), 16u);
    EXPECT_EQ(u16At(wave, 20), 1);
    EXPECT_EQ(u16At(wave, 22), c.channels);
    EXPECT_EQ(u32At(wave, 24), 22050u);
    EXPECT_EQ(u32At(wave, 28), 22050u * c.channels * c.bytesPerSample);
    EXPECT_EQ(u16At(wave, 32), c.channels * c.bytesPerSample);
    EXPECT_EQ(u16At(wave, 34), 8 * c.bytesPerSample);
    EXPECT_EQ(wave.substr(36, 4), "data");
    EXPECT_EQ(u32At(wave, 40), dataBytes);
    if (dataBytes > 0) {
      // The last sample byte shows that the data arrives unchanged and complete.
      EXPECT_EQ(static_cast<uint8_t>(wave.back()), static_cast<uint8_t>(dataBytes - 1));
    }
  }
  // A failing stream fails the file.
  test::RecordingStream full(50, 112);
  EXPECT_FALSE(writeWave(*makeSound(1, 1, 1, 1000), full));
}

TEST(MediaItems, VideoDataLayout) {
  // Given its length explicitly because the bytes include NULs, which would end a C string.
  const std::string kTrailer("\x01\0\0\0\0\0\0\0\0\0\0\0\0\xFF\xFE\xFF\0\0\0\0\0", 21);
  Video empty(u"v");
  empty.frameRate = 24;
  test::RecordingStream out;
  ASSERT_TRUE(writeVideoData(empty, out));
  std::string dat = out.all();
  // A video with no frames: the 75-byte header, five zero bytes, then the trailer.
  ASSERT_EQ(dat.size(), 75u + 5 + 21);
  EXPECT_EQ(dat.substr(75, 5), std::string(5, '\0'));
  EXPECT_EQ(dat.substr(80), kTrailer);

  // VP6 with two frames: header, index, total, the size byte, payloads.
  Video vp6(u"v");
  vp6.codecID = 4;
  vp6.width = 0x123;
  vp6.height = 0x45;
  vp6.frameRate = 12.5;
  vp6.addFrame(80, {'b', 'b', 'b'});
  // Added second but with 0, this frame comes first in both the index and the payload.
  vp6.addFrame(0, {'a', 'a'});
  test::RecordingStream out2;
  ASSERT_TRUE(writeVideoData(vp6, out2));
  dat = out2.all();
  EXPECT_EQ(static_cast<uint8_t>(dat[0]), 3);
  EXPECT_EQ(static_cast<uint8_t>(dat[1]), 4);
  EXPECT_EQ(f64At(dat, 5), 12.5);
  EXPECT_EQ(u32At(dat, 29), 0x123u);
  EXPECT_EQ(u32At(dat, 33), 0x45u);
  // Duration is frames over frame rate: 2 / 12.5 = 0.16.
  EXPECT_EQ(f64At(dat, 37), 2 / 12.5);
  EXPECT_EQ(f64At(dat, 59), 100.0);
  EXPECT_EQ(u32At(dat, 67), 24u);
  // Index entries: 1, offset, size, 1, 5.
  EXPECT_EQ(dat[75], 1);
  // Each index entry is 17 bytes. The first, at 75, has offset 0 and size 2 (the "aa" frame); the
  // second, at 92, has offset 2 and size 3.
  EXPECT_EQ(u32At(dat, 76), 0u);
  EXPECT_EQ(u32At(dat, 80), 2u);
  EXPECT_EQ(u32At(dat, 84), 1u);
  EXPECT_EQ(u32At(dat, 88), 5u);
  EXPECT_EQ(u32At(dat, 76 + 17), 2u);
  EXPECT_EQ(u32At(dat, 80 + 17), 3u);
  // After the index come a zero byte and the total payload size, 5.
  EXPECT_EQ(dat[109], 0);
  EXPECT_EQ(u32At(dat, 110), 5u);
  // 0x123 << 4 is 0x1230, and with 0x45 & 15 = 5 that gives 0x1235, whose low byte is 0x35.
  EXPECT_EQ(static_cast<uint8_t>(dat[114]), 0x35);  // (width << 4 | height & 15) & 255
  EXPECT_EQ(dat.substr(115, 5), "aabbb");
  EXPECT_EQ(dat.substr(120), kTrailer);
}

// A sound and a video item in the media section, with their .wav in LIBRARY and their .dat in bin.
TEST(MediaItems, ItemsInTheMediaSection) {
  test::TempDir dir;
  auto doc = test::movieDocument();
  auto sound = makeSound(2, 1, 1, 10);
  sound->linkageIdentifier = u"beep";
  doc->addSymbol(2, std::move(sound));
  auto video = std::make_unique<Video>(u"Symbol 00003");
  video->frameRate = 24;
  video->addFrame(0, {1, 2, 3});
  doc->addSymbol(3, std::move(video));
  test::RecordingClient client;
  XflWriter writer(dir.path(), &client);
  ASSERT_TRUE(writer.write(*doc));

  const fs::path project = dir / "movie";
  const std::string dom = test::compact(test::readFile(project / "DOMDocument.xml"));
  EXPECT_NE(dom.find("<media><DOMSoundItem name=\"Symbol 00002\" itemID=\"4dbf4580-323c0002\" "
                     "href=\"Symbol 00002.wav\" linkageIdentifier=\"beep\" linkageExportForAS=\"true\" "
                     "linkageExportInFirstFrame=\"true\" lastModified=\"1304380800\" />"
                     "<DOMVideoItem name=\"Symbol 00003\" itemID=\"4dbf4580-323c0003\" "
                     "videoDataHRef=\"Symbol 00003.dat\" lastModified=\"1304380800\" /></media>"),
            std::string::npos)
      << dom;
  // The header's 44 bytes plus ten one-byte mono samples.
  EXPECT_EQ(fs::file_size(project / "LIBRARY" / "Symbol 00002.wav"), 44u + 10);
  // One frame without a size byte: the 75-byte header, one 17-byte index entry, the zero byte and
  // total (5), 3 payload bytes and the 21-byte trailer.
  EXPECT_EQ(fs::file_size(project / "bin" / "Symbol 00003.dat"), 75u + 17 + 5 + 3 + 21);
  const auto saving = [](const fs::path& path) { return "Saving " + path.string(); };
  EXPECT_NE(std::find(client.texts.begin(), client.texts.end(), saving(project / "bin" / "Symbol 00003.dat")),
            client.texts.end());
}

}  // namespace
}  // namespace orvex
