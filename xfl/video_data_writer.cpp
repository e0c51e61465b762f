#include "xfl/video_data_writer.h"

#include "xfl/buffered_writer.h"

namespace orvex {

bool writeVideoData(const Video& video, OutputStream& out) {
  // The constant fields are the container's own; only these values are
  // known to matter.
  const Video::Frames& frames = video.frames();
  const double duration = video.frameRate > 0 ? static_cast<double>(frames.size()) / video.frameRate : 0.0;
  BufferedWriter w(out);
  w.u8(3).u8(video.codecID).zeros(3).f64(video.frameRate).zeros(16);
  w.u32(video.width).u32(video.height).f64(duration);
  w.u32(1).u8(1).u8(1).u32(0).u32(1).f64(100.0).u32(24).u32(0);

  // The index: each frame's offset among the payloads and its size.
  uint32_t offset = 0;
  for (const auto& [timestamp, payload] : frames) {
    const auto size = static_cast<uint32_t>(payload.size());
    w.u8(1).u32(offset).u32(size).u32(1).u32(5);
    offset += size;
  }
  w.u8(0).u32(offset);
  // VP6 streams carry the picture size in a byte of their own.
  if (video.codecID == 4 || video.codecID == 5) w.u8(static_cast<uint8_t>((video.width << 4) | (video.height & 15)));
  for (const auto& [timestamp, payload] : frames) w.bytes(payload.data(), payload.size());

  static constexpr uint8_t kTrailer[21] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFE, 0xFF, 0, 0, 0, 0, 0};
  w.bytes(kTrailer, sizeof kTrailer);
  return w.flush();
}

}  // namespace orvex
